// The autoplay player's makeover level: in every category in turn, tap its button on the bar,
// turn the item panel's page when the item wanted is on the other one, and tap that item.
#include <array>
#include <memory>
#include <string>

#include "engine/node/node.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"

using engine::Node;
using engine::Vec2;

namespace autoplay {
namespace {

// The item chosen in each category (1-based); five of them wait on the second page.
constexpr std::array<int, 8> kChoices{6, 3, 7, 2, 8, 7, 4, 9};

Node* level() {
    return findLayer("Car_Makeover");
}

Node* childWith(Node* parent, const std::string& picture) {
    if (parent)
        for (Node* child : parent->children())
            if (hasPicture(child, picture))
                return child;
    return nullptr;
}

Node* categoryButton(int c) {
    Node* bar = childWith(level(), "Panel.png");
    if (!bar || c >= static_cast<int>(bar->children().size()))
        return nullptr;
    return bar->children()[static_cast<std::size_t>(c)];
}

Node* itemPanel() {
    return childWith(level(), "CM_Panel.png");
}

Node* thumbnail(int c, int item) {
    return childWith(itemPanel(), "CV_Thumb_" + std::to_string(c + 1) + "_" + std::to_string(item) + ".png");
}

bool onCar(int c, int item) {
    return childWith(level(), "CV_UseItem_" + std::to_string(c + 1) + "_" + std::to_string(item) + ".png") !=
           nullptr;
}

bool levelComplete() {
    Node* setting = findSprite("setting_Menu.png");
    return hasBurst(level(), "PhaseCompleteParticle.plist") && setting &&
           setting->numberOfRunningActions() > 0;
}

class MakeoverStrategy : public LevelStrategy {
public:
    void start() override {
        reset();
        category_ = 0;
    }

    void plan(Player& player) override {
        if (category_ == 8) {
            player.setStatus("makeover: every category chosen");
            player.waitUntil(levelComplete, 2.0, "the finished makeover");
            player.then([this] { done(); });
            return;
        }
        const int c = category_;
        const int item = kChoices[static_cast<std::size_t>(c)];
        Node* button = categoryButton(c);
        if (!button)
            return player.fail("no category button " + std::to_string(c));
        player.setStatus("makeover: category " + std::to_string(c + 1) + ", item " + std::to_string(item));
        if (button->color().r == 255) { // white: not the shown category yet
            player.tap([button] { return centre(button); });
            player.waitFor(0.2);
        }
        player.then([&player, c, item] {
            Node* thumb = thumbnail(c, item);
            if (!thumb)
                return player.fail("no thumbnail for item " + std::to_string(item));
            if (thumb->scaleX() == 0) { // on the other page
                player.tap([] { return centre(childWith(itemPanel(), "CM_NextPrev.png")); });
                player.waitFor(0.5);
            }
            player.tap([thumb] { return centre(thumb); });
            player.waitFor(0.3);
        });
        player.then([this, &player, c, item] {
            if (onCar(c, item))
                ++category_;
            else if (player.missedTooOften())
                player.fail("item " + std::to_string(item) + " never reached the car");
        });
    }

private:
    int category_ = 0;
};

} // namespace

std::unique_ptr<LevelStrategy> makeMakeoverStrategy() {
    return std::make_unique<MakeoverStrategy>();
}

} // namespace autoplay

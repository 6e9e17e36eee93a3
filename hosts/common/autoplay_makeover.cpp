// The autoplay player's makeover level: in every category in turn, tap its button on the bar,
// turn the item panel's page when the item wanted is on the other one, and tap that item.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/node/node.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"
#include "levels/makeover/car_makeover.h"

using engine::Node;
using engine::Vec2;

namespace autoplay {
namespace {

// The item chosen in each category (1-based); five of them wait on the second page.
constexpr std::array<int, 8> kChoices{6, 3, 7, 2, 8, 7, 4, 9};

std::optional<Car_Makeover::Face> face() {
    return runningFace<Car_Makeover>();
}

const Node* categoryButton(int c) {
    const auto f = face();
    return f && c >= 0 && c < static_cast<int>(f->buttons.size()) ? f->buttons[static_cast<std::size_t>(c)]
                                                                  : nullptr;
}

// Item `item` (1-based) of category c.
const Node* thumbnail(int c, int item) {
    const auto f = face();
    if (!f || c < 0 || c >= static_cast<int>(f->thumbs.size()))
        return nullptr;
    const auto& thumbs = f->thumbs[static_cast<std::size_t>(c)];
    return item >= 1 && item <= static_cast<int>(thumbs.size()) ? thumbs[static_cast<std::size_t>(item - 1)]
                                                                : nullptr;
}

// Whether the car wears the item: one of its sprites shows the item's picture.
bool onCar(int c, int item) {
    const auto f = face();
    const std::string picture = "CV_UseItem_" + std::to_string(c + 1) + "_" + std::to_string(item) + ".png";
    return f && std::any_of(f->carItems.begin(), f->carItems.end(),
                            [&](const Node* n) { return hasPicture(n, picture); });
}

bool levelComplete() {
    return runningLevelFinished<Car_Makeover>();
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
        const Node* button = categoryButton(c);
        if (!button)
            return player.fail("no category button " + std::to_string(c));
        player.setStatus("makeover: category " + std::to_string(c + 1) + ", item " + std::to_string(item));
        if (button->color().r == 255) { // white: not the shown category yet
            player.tap([button] { return centre(button); });
            player.waitFor(0.2);
        }
        player.then([&player, c, item] {
            const Node* thumb = thumbnail(c, item);
            if (!thumb)
                return player.fail("no thumbnail for item " + std::to_string(item));
            if (thumb->scaleX() == 0) { // on the other page
                player.tap([] {
                    const auto f = face();
                    return centre(f ? f->arrowDown : nullptr);
                });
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

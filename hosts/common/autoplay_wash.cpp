// The autoplay player's car wash: pick the bright tool, carry it over every spot that still needs
// it until its step is done, tap the curtain and watch it wash, then hold the dryer over the car.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"
#include "levels/wash/car_wash_level2.h"

using engine::Node;
using engine::TouchPhase;
using engine::Vec2;

namespace autoplay {
namespace {

// --- what the player sees of the level ------------------------------------------------------------

std::optional<CarWashLevel2::Face> face() {
    return runningFace<CarWashLevel2>();
}

// Tools in the panel's order.
enum Tool { Shower = 0, Soap = 1, Curtain = 3, Dryer = 5 };

bool busy(const Node* n) {
    return n && n->numberOfRunningActions() > 0;
}

// The bright icon that can be picked now (not fading back, no step finishing on the background),
// with its tool.
const Node* usableIcon(int* tool = nullptr) {
    const auto f = face();
    if (!f || busy(f->frame.background))
        return nullptr;
    for (std::size_t i = 0; i < f->icons.size(); ++i) {
        const Node* icon = f->icons[i];
        if (icon->opacity() == 255 && !busy(icon) && onScreen(centre(icon))) {
            if (tool)
                *tool = static_cast<int>(i);
            return icon;
        }
    }
    return nullptr;
}

bool levelComplete() {
    return runningLevelFinished<CarWashLevel2>();
}

// What a spot still needing the tool looks like: dry (invisible) for the shower, water drops for
// the soap, anything not yet wiped away for a towel.
bool needs(int tool, const Node* spot) {
    if (tool == Shower)
        return spot->opacity() == 0;
    if (tool == Soap)
        return hasPicture(spot, "CW_Water-Drop.png");
    return spot->scaleX() > 0 || busy(spot);
}

// Where the finger goes, in the level's space, so that the tool's working area covers the spot:
// the shower's water falls 200 to 250 below the finger and left of it, the brush lathers and the
// towels wipe above and right of the tool, which hangs 100 above the finger.
Vec2 fingerOffset(int tool) {
    if (tool == Shower)
        return {50, 225};
    if (tool == Soap)
        return {-25, -125};
    return {-50, -150};
}

const Node* nextSpot(int tool, Vec2 finger) {
    const Node* l = runningLayer();
    const auto f = face();
    if (!l || !f)
        return nullptr;
    const Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Node* s : f->spots) {
        if (!needs(tool, s))
            continue;
        const float d = l->convertToWorldSpace(s->position()).distance(finger);
        if (d < bestDistance)
            bestDistance = d, best = s;
    }
    return best;
}

Vec2 fingerFor(int tool, const Node* spot) {
    const Node* l = runningLayer();
    return l ? l->convertToWorldSpace(spot->position() + fingerOffset(tool)) : winCentre();
}

// --- how the player plays it ----------------------------------------------------------------------

class WashStrategy : public LevelStrategy {
public:
    void start() override {
        reset();
        lastPicture_.clear();
    }
    void plan(Player& player) override {
        if (sceneName() != levelClass())
            return player.fail("left the wash level unexpectedly");
        if (levelComplete()) {
            done();
            player.enter("level complete");
            return;
        }
        int tool = -1;
        const Node* icon = usableIcon(&tool);
        if (!icon) {
            player.waitFor(0.2); // a step finishing, or the curtain at work
            return;
        }
        const std::string picture = pictureOf(icon);
        if (picture != lastPicture_) { // a new step: the stuck timer and the misses start again
            lastPicture_ = picture;
            player.enter("using " + picture);
        }
        if (tool == Curtain)
            return washWithCurtain(player, icon);
        player.press([icon] { return centre(icon); }); // the finger stays down: the tool is in the hand
        player.waitFor(2.0 / 60);
        player.then([this, &player, icon, picture, tool] {
            if (icon->opacity() != 0) { // the level was not ready for it: try again
                player.touch(TouchPhase::Ended, player.finger());
                if (player.missedTooOften())
                    player.fail("the tool does not come into the hand: " + picture);
                player.waitFor(0.5);
                return;
            }
            if (tool == Dryer)
                return dry(player);
            wash(player, tool, icon);
        });
    }

private:
    void washWithCurtain(Player& player, const Node* icon) {
        player.tap([icon] { return centre(icon); });
        player.waitUntil([icon] { return icon->opacity() != 255; }, 1.0, "the curtain to start");
        player.waitUntil([] { return usableIcon() != nullptr; }, 10.0, "the curtain wash to end");
    }

    // Carries the tool to the nearest spot that needs it, again and again, then lets go.
    void wash(Player& player, int tool, const Node* icon) {
        player.add([&player, tool, icon]() {
            const Node* spot = icon->opacity() == 0 ? nextSpot(tool, player.finger()) : nullptr;
            if (!spot) {
                // The shower finishes on the movement after its last drop; a step's completion
                // has the icon settle (or its tool fly back), and the finger lifts.
                player.dragTo([&player] { return player.finger() + Vec2{4, 0}; }, 8);
                player.release();
                player.waitFor(1.3);
                return true;
            }
            player.dragTo([tool, spot] { return fingerFor(tool, spot); }, 14);
            return false; // comes back for the next spot once those steps are done
        });
    }

    void dry(Player& player) {
        const auto f = face();
        if (!f)
            return player.fail("no car to dry");
        const Node* car = f->car;
        player.dragTo([car] { return centre(car); }, 12);
        player.waitUntil([] { return levelComplete(); }, 6.0, "the dryer to finish");
        player.release();
    }

    std::string lastPicture_;
};

} // namespace

std::unique_ptr<LevelStrategy> makeWashStrategy() {
    return std::make_unique<WashStrategy>();
}

} // namespace autoplay

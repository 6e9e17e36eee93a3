// The autoplay player's car wash: pick the bright tool, carry it over every spot that still needs
// it until its step is done, tap the curtain and watch it wash, then hold the dryer over the car.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"

using engine::Node;
using engine::TouchPhase;
using engine::Vec2;

namespace autoplay {
namespace {

// --- what the player sees of the level ------------------------------------------------------------

Node* level() {
    return findLayer("CarWashLevel2");
}

Node* panel() {
    return findFirst(level(), [](Node* n) {
        for (Node* c : n->children())
            if (hasPicture(c, "CW_Panel.png"))
                return true;
        return false;
    });
}

bool busy(const Node* n) {
    return n && n->numberOfRunningActions() > 0;
}

// The bright icon that can be picked now (not fading back, no step finishing on the background).
Node* usableIcon() {
    Node* p = panel();
    if (!p || busy(findSprite("CW_Bg.png")))
        return nullptr;
    for (Node* child : p->children())
        if (pictureOf(child).rfind("CW_PanelTool", 0) == 0 && child->opacity() == 255 && !busy(child) &&
            onScreen(centre(child)))
            return child;
    return nullptr;
}

std::vector<Node*> spots() {
    std::vector<Node*> all;
    if (Node* l = level())
        for (Node* child : l->children())
            if (child->localZOrder() == 2)
                all.push_back(child);
    return all;
}

bool levelComplete() {
    Node* setting = findSprite("setting_Menu.png");
    return hasBurst(level(), "PhaseCompleteParticle.plist") && busy(setting);
}

// What a spot still needing the tool looks like: dry (invisible) for the shower, water drops for
// the soap, anything not yet wiped away for a towel.
bool needs(const std::string& icon, const Node* spot) {
    if (icon == "CW_PanelTool1.png")
        return spot->opacity() == 0;
    if (icon == "CW_PanelTool2.png")
        return hasPicture(spot, "CW_Water-Drop.png");
    return spot->scaleX() > 0 || busy(spot);
}

// Where the finger goes, in the level's space, so that the tool's working area covers the spot:
// the shower's water falls 200 to 250 below the finger and left of it, the brush lathers and the
// towels wipe above and right of the tool, which hangs 100 above the finger.
Vec2 fingerOffset(const std::string& icon) {
    if (icon == "CW_PanelTool1.png")
        return {50, 225};
    if (icon == "CW_PanelTool2.png")
        return {-25, -125};
    return {-50, -150};
}

Node* nextSpot(const std::string& icon, Vec2 finger) {
    Node* l = level();
    Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Node* s : spots()) {
        if (!needs(icon, s))
            continue;
        const float d = l->convertToWorldSpace(s->position()).distance(finger);
        if (d < bestDistance)
            bestDistance = d, best = s;
    }
    return best;
}

Vec2 fingerFor(const std::string& icon, const Node* spot) {
    Node* l = level();
    return l ? l->convertToWorldSpace(spot->position() + fingerOffset(icon)) : winCentre();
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
        Node* icon = usableIcon();
        if (!icon) {
            player.waitFor(0.2); // a step finishing, or the curtain at work
            return;
        }
        const std::string picture = pictureOf(icon);
        if (picture != lastPicture_) { // a new step: the stuck timer and the misses start again
            lastPicture_ = picture;
            player.enter("using " + picture);
        }
        if (picture == "CW_PanelTool4.png")
            return washWithCurtain(player, icon);
        player.press([icon] { return centre(icon); }); // the finger stays down: the tool is in the hand
        player.waitFor(2.0 / 60);
        player.then([this, &player, icon, picture] {
            if (icon->opacity() != 0) { // the level was not ready for it: try again
                player.touch(TouchPhase::Ended, player.finger());
                if (player.missedTooOften())
                    player.fail("the tool does not come into the hand: " + picture);
                player.waitFor(0.5);
                return;
            }
            if (picture == "CW_PanelTool6.png")
                return dry(player);
            wash(player, picture, icon);
        });
    }

private:
    void washWithCurtain(Player& player, Node* icon) {
        player.tap([icon] { return centre(icon); });
        player.waitUntil([icon] { return icon->opacity() != 255; }, 1.0, "the curtain to start");
        player.waitUntil([] { return usableIcon() != nullptr; }, 10.0, "the curtain wash to end");
    }

    // Carries the tool to the nearest spot that needs it, again and again, then lets go.
    void wash(Player& player, const std::string& picture, Node* icon) {
        player.add([&player, picture, icon]() {
            Node* spot = icon->opacity() == 0 ? nextSpot(picture, player.finger()) : nullptr;
            if (!spot) {
                // The shower finishes on the movement after its last drop; a step's completion
                // has the icon settle (or its tool fly back), and the finger lifts.
                player.dragTo([&player] { return player.finger() + Vec2{4, 0}; }, 8);
                player.release();
                player.waitFor(1.3);
                return true;
            }
            player.dragTo([picture, spot] { return fingerFor(picture, spot); }, 14);
            return false; // comes back for the next spot once those steps are done
        });
    }

    void dry(Player& player) {
        Node* car = findSprite("CW_Car.png");
        if (!car)
            return player.fail("no car to dry");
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

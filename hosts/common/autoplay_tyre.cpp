// The autoplay player's tyre level: tap a punctured wheel, scroll the tyre into the lock, then
// use every tool the panel offers on the hole its hint arrow points at, until both wheels are done.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "engine/ui/scroll_view.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"

using engine::Node;
using engine::TouchPhase;
using engine::Vec2;

namespace autoplay {
namespace {

// --- what the player sees of the level ------------------------------------------------------------

Node* level() {
    return findLayer("TyreRepair");
}

engine::ScrollView* scroll() {
    return dynamic_cast<engine::ScrollView*>(
        findFirst(level(), [](Node* n) { return dynamic_cast<engine::ScrollView*>(n) != nullptr; }));
}

Node* closeUp() {
    engine::ScrollView* view = scroll();
    return view ? view->parent() : nullptr;
}

int repairedWheels() {
    int count = 0;
    if (Node* l = level())
        for (Node* child : l->children())
            count += hasPicture(child, "CW_Tyre.png") ? 1 : 0;
    return count;
}

Node* damagedWheel() {
    if (Node* l = level())
        for (Node* child : l->children())
            if (hasPicture(child, "CW_TyreWithPuncture.png"))
                return child;
    return nullptr;
}

bool levelComplete() {
    Node* setting = findSprite("setting_Menu.png");
    return hasBurst(level(), "PhaseCompleteParticle.plist") && setting &&
           setting->numberOfRunningActions() > 0;
}

bool closeUpOpen() {
    Node* layer = closeUp();
    return layer && layer->scaleX() == 1 && layer->numberOfRunningActions() == 0;
}

bool closeUpMoving() {
    Node* layer = closeUp();
    return layer && (layer->numberOfRunningActions() > 0 || (layer->scaleX() != 0 && layer->scaleX() != 1));
}

engine::Rect scrollWindow() {
    engine::ScrollView* view = scroll();
    return view ? view->worldBoundingBox() : engine::Rect{};
}

// A panel icon that can be picked up now: on screen, opaque, not sliding.
Node* usableIcon() {
    Node* l = level();
    if (!l)
        return nullptr;
    for (Node* child : l->children()) {
        // Panel icons sit at z-order 8; the hand plugs share their picture but hang at 10.
        if (child->localZOrder() != 8 || pictureOf(child).rfind("TR_PanelTool", 0) != 0)
            continue;
        if (child->opacity() == 255 && child->numberOfRunningActions() == 0 && onScreen(centre(child)))
            return child;
    }
    return nullptr;
}

bool isHole(const Node* n) {
    return hasPicture(n, "TR_HoleDark.png") || hasPicture(n, "TR_HoleLight.png");
}

std::vector<Node*> shownHints() {
    std::vector<Node*> hints;
    forEach(scroll(), [&](Node* n) {
        if (hasPicture(n, "ArrowIndication.png") && n->opacity() == 255)
            hints.push_back(n);
    });
    return hints;
}

// Whether a hole lies outside the close-up's window (the tyre needs scrolling).
bool holeOutOfView() {
    const engine::Rect window = scrollWindow();
    bool out = false;
    forEach(scroll(), [&](Node* n) { out = out || (isHole(n) && !window.contains(centre(n))); });
    return out;
}

// The hole under the first hint arrow.
Node* holeToWorkOn() {
    const auto hints = shownHints();
    if (hints.empty())
        return nullptr;
    // The arrow floats 70 points above its hole.
    const Vec2 below = centre(hints.front()) - Vec2{0, 70};
    Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    forEach(scroll(), [&](Node* n) {
        if (!isHole(n))
            return;
        const float d = centre(n).distance(below);
        if (d < bestDistance)
            bestDistance = d, best = n;
    });
    return best;
}

// Where the finger goes so that the tool, hanging 100 points above it, sits on the hole.
Vec2 fingerFor(const Node* hole) {
    Node* l = level();
    if (!l || !hole)
        return winCentre();
    const Vec2 inLevel = l->convertToNodeSpace(centre(hole));
    return l->convertToWorldSpace(inLevel - Vec2{0, 100});
}

// How long a tool keeps touches held after it has acted, by its panel picture; the player keeps
// the finger down that long, as one waiting for the animation would.
double holdAfterHit(const std::string& icon) {
    if (icon == "TR_PanelTool1.png" || icon == "TR_PanelTool3.png")
        return 2.2;
    if (icon == "TR_PanelTool2.png" || icon == "TR_PanelTool4.png")
        return 2.4;
    if (icon == "TR_PanelTool6.png")
        return 3.8;
    return 0.1; // a plug goes in at once
}

// --- how the player plays it ----------------------------------------------------------------------

class TyreStrategy : public LevelStrategy {
public:
    void start() override {
        reset();
        phase_ = Phase::Wheel;
    }
    void plan(Player& player) override {
        if (sceneName() != levelClass())
            return player.fail("left the tyre level unexpectedly");
        if (phase_ == Phase::Wheel)
            planWheel(player);
        else
            planTool(player);
    }

private:
    enum class Phase { Wheel, Tools };

    void useTools(Player& player) {
        phase_ = Phase::Tools;
        player.enter("repairing the holes");
    }
    void planWheel(Player& player);
    void planTool(Player& player);
    void scrollTyre(Player& player);

    Phase phase_ = Phase::Wheel;
};

void TyreStrategy::planWheel(Player& player) {
    if (repairedWheels() == 2) {
        player.waitUntil([] { return levelComplete(); }, 3.0, "the phase-complete burst");
        player.then([this, &player] {
            done();
            player.enter("level complete");
        });
        return;
    }
    if (closeUpOpen())
        return useTools(player);
    Node* wheel = damagedWheel();
    if (!wheel)
        return player.fail("no damaged wheel to tap");
    player.setStatus("tapping a punctured wheel");
    player.tap([wheel] { return centre(wheel); });
    // A tap the level was not ready for is tried again, as a child would.
    player.add([this, &player, until = -1.0]() mutable {
        if (until < 0)
            until = player.now() + 1.0;
        if (closeUpMoving() || closeUpOpen()) {
            player.waitUntil([] { return closeUpOpen() && usableIcon() != nullptr; }, 4.0, "the close-up");
            player.then([this, &player] { useTools(player); });
            return true;
        }
        if (player.now() < until)
            return false;
        if (player.missedTooOften())
            player.fail("the wheel does not open");
        return true;
    });
}

void TyreStrategy::scrollTyre(Player& player) {
    // Drag the tyre down in its window until it locks, so that both holes are in view.
    player.setStatus("scrolling the tyre");
    const engine::Rect window = scrollWindow();
    const Vec2 from{window.midX(), window.maxY() - 40};
    player.press([from] { return from; });
    player.dragTo([from] { return from - Vec2{0, 300}; }, 10);
    player.release();
    player.waitFor(0.3);
}

void TyreStrategy::planTool(Player& player) {
    if (!closeUpOpen()) {
        player.waitUntil([] { return !closeUpMoving(); }, 2.0, "the close-up to close");
        player.then([this, &player] {
            phase_ = Phase::Wheel;
            player.enter("wheel done: choosing the next wheel");
        });
        return;
    }
    if (holeOutOfView()) {
        if (player.missedTooOften())
            return player.fail("the tyre does not scroll");
        return scrollTyre(player);
    }
    Node* icon = usableIcon();
    if (!icon) {
        player.waitFor(0.2); // icons still sliding
        return;
    }
    const std::string picture = pictureOf(icon);
    player.setStatus("using " + picture);
    player.press([icon] { return centre(icon); }); // the finger stays down: the tool is in the hand
    player.waitFor(2.0 / 60);
    player.then([&player, picture] {
        Node* hole = holeToWorkOn();
        if (!hole) {
            player.touch(TouchPhase::Ended, player.finger());
            if (player.missedTooOften())
                player.fail("no hole shows a hint for " + picture);
            player.waitFor(0.5);
            return;
        }
        player.dragTo([hole] { return fingerFor(hole); }, 8);
        player.add([&player, picture, arrived = -1.0]() mutable {
            if (arrived < 0)
                arrived = player.now();
            if (shownHints().empty()) { // the tool has acted: wait out its animation, finger down
                player.waitFor(holdAfterHit(picture));
                return true;
            }
            if (player.now() - arrived > 0.5) {
                if (player.missedTooOften())
                    player.fail("the tool never took on a hole: " + picture);
                return true;
            }
            return false;
        });
        player.release();
        player.waitFor(0.3);
    });
}

} // namespace

std::unique_ptr<LevelStrategy> makeTyreStrategy() {
    return std::make_unique<TyreStrategy>();
}

} // namespace autoplay

// The autoplay player's tyre level: tap a punctured wheel, scroll the tyre into the lock, then
// use every tool the panel offers on the hole its hint arrow points at, until both wheels are done.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "engine/ui/scroll_view.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"
#include "levels/tyre/tyre_repair.h"

using engine::Node;
using engine::TouchPhase;
using engine::Vec2;

namespace autoplay {
namespace {

// --- what the player sees of the level ------------------------------------------------------------

std::optional<TyreRepair::Face> face() {
    return runningFace<TyreRepair>();
}

constexpr int kFinisher = 10; // the last tool; 4 to 9 are the plugs

const engine::ScrollView* scroll() {
    const auto f = face();
    return f ? f->scroll : nullptr;
}

int repairedWheels() {
    const auto f = face();
    return f ? static_cast<int>(std::count(f->repaired.begin(), f->repaired.end(), true)) : 0;
}

const Node* damagedWheel() {
    if (const auto f = face())
        for (std::size_t k = 0; k < f->wheels.size(); ++k)
            if (!f->repaired[k])
                return f->wheels[k];
    return nullptr;
}

bool levelComplete() {
    return runningLevelFinished<TyreRepair>();
}

bool closeUpOpen() {
    const auto f = face();
    return f && f->closeUp->scaleX() == 1 && f->closeUp->numberOfRunningActions() == 0;
}

bool closeUpMoving() {
    const auto f = face();
    if (!f)
        return false;
    const Node* layer = f->closeUp;
    return layer->numberOfRunningActions() > 0 || (layer->scaleX() != 0 && layer->scaleX() != 1);
}

engine::Rect scrollWindow() {
    const engine::ScrollView* view = scroll();
    return view ? view->worldBoundingBox() : engine::Rect{};
}

// A panel icon that can be picked up now (on screen, opaque, not sliding), with its tool.
const Node* usableIcon(int* tool = nullptr) {
    const auto f = face();
    if (!f)
        return nullptr;
    for (std::size_t i = 0; i < f->icons.size(); ++i) {
        const Node* icon = f->icons[i];
        if (icon->opacity() == 255 && icon->numberOfRunningActions() == 0 && onScreen(centre(icon))) {
            if (tool)
                *tool = static_cast<int>(i);
            return icon;
        }
    }
    return nullptr;
}

// The holes whose hint arrows show, in the order of the arrows.
std::vector<const Node*> hintedHoles() {
    std::vector<const Node*> holes;
    if (const auto f = face())
        for (std::size_t k = 0; k < f->holes.size(); ++k)
            if (f->holeArrows[k]->opacity() == 255)
                holes.push_back(f->holes[k]);
    return holes;
}

// Whether a hole lies outside the close-up's window (the tyre needs scrolling).
bool holeOutOfView() {
    const engine::Rect window = scrollWindow();
    const auto f = face();
    return f && std::any_of(f->holes.begin(), f->holes.end(),
                            [&](const Node* hole) { return !window.contains(centre(hole)); });
}

// Where the finger goes so that the tool, hanging 100 points above it, sits on the hole.
Vec2 fingerFor(const Node* hole) {
    const Node* l = runningLayer();
    if (!l || !hole)
        return winCentre();
    const Vec2 inLevel = l->convertToNodeSpace(centre(hole));
    return l->convertToWorldSpace(inLevel - Vec2{0, 100});
}

// How long a tool keeps touches held after it has acted; the player keeps the finger down that
// long, as one waiting for the animation would.
double holdAfterHit(int tool) {
    switch (tool) {
    case 0: // screw puller
    case 2: // towel
        return 2.2;
    case 1: // water
    case 3: // cream
        return 2.4;
    case kFinisher:
        return 3.8;
    default:
        return 0.1; // a plug goes in at once
    }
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
    if (repairedWheels() == 2)
        return finishWhen(player, [] { return levelComplete(); });
    if (closeUpOpen())
        return useTools(player);
    const Node* wheel = damagedWheel();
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
    int tool = -1;
    const Node* icon = usableIcon(&tool);
    if (!icon) {
        player.waitFor(0.2); // icons still sliding
        return;
    }
    useTool(player, {.name = pictureOf(icon),
                     .icon = icon,
                     .aim = []() -> std::vector<Stroke> {
                         const auto holes = hintedHoles();
                         if (holes.empty())
                             return {};
                         const Node* hole = holes.front();
                         return {{[hole] { return fingerFor(hole); }, 8}};
                     },
                     // The hints go once the tool has acted: wait out its animation, finger down.
                     .took = [] { return hintedHoles().empty(); },
                     .afterwards = [&player, tool] { player.waitFor(holdAfterHit(tool)); }});
}

} // namespace

std::unique_ptr<LevelStrategy> makeTyreStrategy() {
    return std::make_unique<TyreStrategy>();
}

} // namespace autoplay

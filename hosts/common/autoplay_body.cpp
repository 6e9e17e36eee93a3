// The autoplay player's body repair level: pick up the lit tool, find the target its hint arrow
// points at, carry the tool over the car and down onto it, and keep the finger there until the
// tool is given back; six tools in turn until the car is polished.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"
#include "levels/body/car_repair_level3.h"

using engine::Node;
using engine::TouchPhase;
using engine::Vec2;

namespace autoplay {
namespace {

// --- what the player sees of the level ------------------------------------------------------------

std::optional<CarRepairLevel3::Face> face() {
    return runningFace<CarRepairLevel3>();
}

Vec2 inWorld(Vec2 levelPoint) {
    const Node* l = runningLayer();
    return l ? l->convertToWorldSpace(levelPoint) : levelPoint;
}

bool polished() {
    const auto f = face();
    return f && f->car->tag() == 2;
}

bool levelComplete() {
    return polished() && runningLevelFinished<CarRepairLevel3>();
}

// The lit icon in the panel, with its tool's index.
const Node* usableIcon(int& tool) {
    const auto f = face();
    if (!f)
        return nullptr;
    for (std::size_t i = 0; i < f->icons.size(); ++i) {
        const Node* n = f->icons[i];
        if (n->opacity() == 255 && n->numberOfRunningActions() == 0 && onScreen(centre(n))) {
            tool = static_cast<int>(i);
            return n;
        }
    }
    return nullptr;
}

// Hint arrows on screen (the others wait at the parking point), in level space.
std::vector<Vec2> hints() {
    std::vector<Vec2> at;
    if (const auto f = face())
        for (const Node* arrow : f->arrows)
            if (onScreen(centre(arrow)))
                at.push_back(arrow->position());
    return at;
}

// The targets of each tool.
std::vector<const Node*> targetsOf(int tool) {
    const auto f = face();
    if (!f)
        return {};
    switch (tool) {
    case 0:
        return {f->tyres.begin(), f->tyres.end()};
    case 1:
        return {f->dents.begin(), f->dents.end()};
    case 2:
        return {f->filler};
    case 3:
        return {f->patches.begin(), f->patches.end()};
    case 4:
        return {f->scratches.begin(), f->scratches.end()};
    default:
        return {f->car};
    }
}

// Where a target's hint arrow stands, from the target.
Vec2 arrowOffset(int tool) {
    switch (tool) {
    case 0:
        return {40, 50};
    case 2:
        return {9, -12}; // the filler's arrow stands at (240, 393)
    case 5:
        return {31, 16}; // the car's at (603, 374)
    default:
        return {0, 80};
    }
}

// The target under the first hint arrow.
const Node* targetToWorkOn(int tool) {
    const auto arrows = hints();
    if (arrows.empty())
        return nullptr;
    const Vec2 aim = arrows.front() - arrowOffset(tool);
    const Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Node* t : targetsOf(tool)) {
        const float d = t->position().distance(aim);
        if (d < bestDistance)
            bestDistance = d, best = t;
    }
    // Arrows bob by up to 25 points; anything further is not what it points at.
    return bestDistance < 60 ? best : nullptr;
}

// Where the finger goes (level space) so that the tool's working end sits on the target: the pump
// and the torch test a point they carry, the hammer (180 x 110) and the paint gun (150 x 130) hang
// up and left from the finger with their face and nozzle drawn at their centre, the others hang
// 100 points above it.
Vec2 fingerFor(int tool, const Node* target) {
    const Vec2 t = target->position();
    switch (tool) {
    case 0:
        return t - Vec2{170, 110};
    case 4:
        return t + Vec2{150, -120};
    case 1:
        return t + Vec2{90, -55};
    case 3:
        return t + Vec2{75, -65};
    default:
        return t - Vec2{0, 100};
    }
}

// --- how the player plays it ----------------------------------------------------------------------

class BodyStrategy : public LevelStrategy {
public:
    void start() override { reset(); }
    void plan(Player& player) override;
};

void BodyStrategy::plan(Player& player) {
    if (sceneName() != levelClass())
        return player.fail("left the body level unexpectedly");
    if (polished())
        return finishWhen(player, [] { return levelComplete(); });
    int tool = -1;
    const Node* icon = usableIcon(tool);
    if (!icon) {
        player.waitFor(0.2); // the icon comes back a moment after its tool
        return;
    }
    useTool(player, {.name = pictureOf(icon),
                     .icon = icon,
                     .aim = [tool]() -> std::vector<Stroke> {
                         const Node* target = targetToWorkOn(tool);
                         if (!target)
                             return {};
                         // Over the car first, then down onto the target, so that no other
                         // target is met.
                         const Vec2 finger = fingerFor(tool, target);
                         return {{[finger] {
                                      return inWorld({finger.x, 650});
                                  },
                                  14},
                                 {[finger] { return inWorld(finger); }, 8}};
                     },
                     .took = [] { return hints().empty(); },
                     // The tool took: keep still until it is given back.
                     .afterwards =
                         [&player, icon] {
                             player.waitUntil([icon] { return icon->opacity() != 0; }, 6.0,
                                              "the tool to come back");
                         },
                     .retry = 0.6,
                     .rest = 0.6});
}

} // namespace

std::unique_ptr<LevelStrategy> makeBodyStrategy() {
    return std::make_unique<BodyStrategy>();
}

} // namespace autoplay

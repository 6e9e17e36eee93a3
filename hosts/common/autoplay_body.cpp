// The autoplay player's body repair level: pick up the lit tool, find the target its hint arrow
// points at, carry the tool over the car and down onto it, and keep the finger there until the
// tool is given back; six tools in turn until the car is polished.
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
    return findLayer("CarRepairLevel3");
}

Vec2 inWorld(Vec2 levelPoint) {
    Node* l = level();
    return l ? l->convertToWorldSpace(levelPoint) : levelPoint;
}

Node* car() {
    Node* l = level();
    return l ? findFirst(l, [](Node* n) { return hasPicture(n, "CW_Car.png"); }) : nullptr;
}

bool levelComplete() {
    Node* c = car();
    Node* setting = findSprite("setting_Menu.png");
    return c && c->tag() == 2 && hasBurst(level(), "PhaseCompleteParticle.plist") && setting &&
           setting->numberOfRunningActions() > 0;
}

// The lit icon in the panel, with its tool's index (its picture's number less one).
Node* usableIcon(int& tool) {
    Node* found = nullptr;
    forEach(level(), [&](Node* n) {
        const std::string picture = pictureOf(n);
        if (found || picture.rfind("Leve3_PanelTool", 0) != 0)
            return;
        if (n->opacity() == 255 && n->numberOfRunningActions() == 0 && onScreen(centre(n))) {
            found = n;
            tool = picture[15] - '1';
        }
    });
    return found;
}

// Hint arrows on screen (the others wait at the parking point), in level space.
std::vector<Vec2> hints() {
    std::vector<Vec2> at;
    if (Node* l = level())
        for (Node* child : l->children())
            if (hasPicture(child, "ArrowIndication.png") && onScreen(centre(child)))
                at.push_back(child->position());
    return at;
}

// The targets of each tool, found by their pictures.
std::vector<Node*> targetsOf(int tool) {
    static const char* const kPictures[] = {"CW_Tyre.png",        "Level3_HammerInjury.png",
                                            "Level3_Nadachu.png", "Level3_ColorInjury",
                                            "Level3_Scratch.png", "CW_Car.png"};
    std::vector<Node*> targets;
    if (Node* l = level())
        for (Node* child : l->children())
            if (pictureOf(child).rfind(kPictures[tool], 0) == 0)
                targets.push_back(child);
    return targets;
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
Node* targetToWorkOn(int tool) {
    const auto arrows = hints();
    if (arrows.empty())
        return nullptr;
    const Vec2 aim = arrows.front() - arrowOffset(tool);
    Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Node* t : targetsOf(tool)) {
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

private:
    void useTool(Player& player, Node* icon, int tool);
};

void BodyStrategy::plan(Player& player) {
    if (sceneName() != levelClass())
        return player.fail("left the body level unexpectedly");
    if (Node* c = car(); c && c->tag() == 2) {
        player.waitUntil([] { return levelComplete(); }, 3.0, "the phase-complete burst");
        player.then([this, &player] {
            done();
            player.enter("level complete");
        });
        return;
    }
    int tool = -1;
    Node* icon = usableIcon(tool);
    if (!icon) {
        player.waitFor(0.2); // the icon comes back a moment after its tool
        return;
    }
    useTool(player, icon, tool);
}

void BodyStrategy::useTool(Player& player, Node* icon, int tool) {
    player.setStatus("using " + pictureOf(icon));
    player.press([icon] { return centre(icon); }); // the finger stays down: the tool is in the hand
    player.waitFor(2.0 / 60);
    player.then([&player, icon, tool] {
        Node* target = targetToWorkOn(tool);
        if (!target) {
            player.touch(TouchPhase::Ended, player.finger());
            if (player.missedTooOften())
                player.fail("no hint arrow for " + pictureOf(icon));
            player.waitFor(0.6);
            return;
        }
        // Over the car first, then down onto the target, so that no other target is met.
        const Vec2 finger = fingerFor(tool, target);
        player.dragTo([finger] { return inWorld({finger.x, 650}); }, 14);
        player.dragTo([finger] { return inWorld(finger); }, 8);
        player.add([&player, icon, arrived = -1.0]() mutable {
            if (arrived < 0)
                arrived = player.now();
            if (hints().empty()) { // the tool took: keep still until it is given back
                player.waitUntil([icon] { return icon->opacity() != 0; }, 6.0, "the tool to come back");
                return true;
            }
            if (player.now() - arrived > 0.5) {
                if (player.missedTooOften())
                    player.fail("the tool never took: " + pictureOf(icon));
                return true;
            }
            return false;
        });
        player.release();
        player.waitFor(0.6);
    });
}

} // namespace

std::unique_ptr<LevelStrategy> makeBodyStrategy() {
    return std::make_unique<BodyStrategy>();
}

} // namespace autoplay

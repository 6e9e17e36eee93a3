// The autoplay player's engine level: the five hub tools, each on the first part that still needs
// it; the wires, cracks and headlights tapped to open their popups; the cables joined end to end
// and every loose part carried onto its place; and the screws put back in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "engine/node/sprite.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"

using engine::Node;
using engine::Vec2;

namespace autoplay {
namespace {

// --- what the player sees of the level ------------------------------------------------------------

Node* level() {
    return findLayer("EngineView");
}

Node* childWith(Node* parent, const std::string& picture) {
    if (parent)
        for (Node* c : parent->children())
            if (hasPicture(c, picture))
                return c;
    return nullptr;
}

Node* panel() {
    return childWith(level(), "Panel.png");
}

// The current step shows in the panel's tag.
int step() {
    Node* p = panel();
    return p ? p->tag() : 0;
}

// A popup lies over the hub at z-order 150.
Node* popup() {
    if (Node* l = level())
        for (Node* c : l->children())
            if (c->localZOrder() == 150)
                return c;
    return nullptr;
}

// The popup's darkening layer runs an action while the popup takes no touches.
bool popupReady(Node* p) {
    Node* dimmer = p ? findFirst(p, [](Node* n) { return std::string(n->kind()) == "LayerColor"; }) : nullptr;
    return dimmer && dimmer->numberOfRunningActions() == 0 && dimmer->opacity() == 150;
}

// A point of the level's own space, on screen.
Vec2 onScreenAt(Vec2 inLevel) {
    Node* l = level();
    return l ? l->convertToWorldSpace(inLevel) : winCentre();
}

Vec2 inLevel(const Node* n) {
    Node* l = level();
    return l && n->parent() ? l->convertToNodeSpace(n->parent()->convertToWorldSpace(n->position())) : Vec2{};
}

bool arrowsShown() {
    bool shown = false;
    if (Node* l = level())
        for (Node* c : l->children())
            shown = shown || (hasPicture(c, "Arrow.png") && c->position().x < 5000);
    return shown;
}

bool levelComplete() {
    Node* setting = findSprite("setting_Menu.png");
    return hasBurst(level(), "PhaseCompleteParticle.plist") && setting &&
           setting->numberOfRunningActions() > 0;
}

// The first target of the step that still needs its tool, with where the finger goes so that the
// tool's working point lies on it.
struct Aim {
    Node* target = nullptr;
    Vec2 fingerOffset;
};

Aim aimFor(int s) {
    Node* l = level();
    if (!l)
        return {};
    const auto first = [](const std::vector<Node*>& nodes) -> Node* {
        for (Node* n : nodes)
            if (n->opacity() == 255)
                return n;
        return nullptr;
    };
    std::vector<Node*> targets;
    const char* picture = s == 2 ? "EV_HammerDirt.png" : s == 4 ? "EV_BrushDirt.png" : "EV_WaterCap.png";
    if (s == 1) {
        if (Node* bonnet = childWith(l, "EV_Bonet.png"))
            targets = bonnet->children();
    } else {
        for (Node* c : l->children())
            if (s == 3 ? pictureOf(c).rfind("EV_WeldingDirt_", 0) == 0 : hasPicture(c, picture))
                targets.push_back(c);
    }
    // The tool hangs above the finger; each works at its own point of the picture.
    static const Vec2 kOffsets[] = {{0, -200}, {65, -50}, {90, -96}, {60, -130}, {100, -130}};
    return {first(targets), kOffsets[s - 1]};
}

Node* usableIcon() {
    if (Node* p = panel())
        for (Node* c : p->children())
            if (pictureOf(c).rfind("EV_PanelTool_", 0) == 0 && c->opacity() == 255)
                return c;
    return nullptr;
}

// Where the three lamp parts of each side belong (the popup's space is the level's).
const std::vector<Vec2>& lampTargets() {
    static const std::vector<Vec2> at{{384.68f, 451.49f}, {422.99f, 541.92f}, {295.66f, 523.3f},
                                      {646.08f, 460.8f},  {597.63f, 539.26f}, {729.46f, 532.61f}};
    return at;
}

// --- how the player plays it ----------------------------------------------------------------------

class EngineStrategy : public LevelStrategy {
public:
    void start() override { reset(); }
    void plan(Player& player) override;

private:
    void useTool(Player& player);
    void openPopup(Player& player);
    void playPopup(Player& player, Node* p);
    void joinCable(Player& player, Vec2 from, Vec2 to);
    void carryPart(Player& player, Node* part, std::function<Vec2()> target);
};

void EngineStrategy::plan(Player& player) {
    if (sceneName() != levelClass())
        return player.fail("left the engine level unexpectedly");
    if (Node* p = popup())
        return playPopup(player, p);
    Node* tools = panel();
    if (!tools)
        return player.fail("no tool panel");
    if (tools->numberOfRunningActions() > 0) { // sliding, or busy after a tool's work
        player.waitFor(0.1);
        return;
    }
    const int s = step();
    if (s == 9) {
        player.waitUntil([] { return levelComplete(); }, 3.0, "the phase-complete burst");
        player.then([this, &player] {
            done();
            player.enter("level complete");
        });
        return;
    }
    if (s >= 6 && s <= 8)
        return openPopup(player);
    if (s >= 1 && s <= 5)
        return useTool(player);
    player.waitFor(0.1); // the panel has not arrived yet
}

void EngineStrategy::useTool(Player& player) {
    Node* icon = usableIcon();
    const Aim aim = aimFor(step());
    if (!icon || !aim.target) {
        player.waitFor(0.2); // the tool comes back to the panel
        return;
    }
    player.setStatus("using " + pictureOf(icon));
    player.press([icon] { return centre(icon); });
    player.waitFor(2.0 / 60);
    player.dragTo([aim] { return onScreenAt(inLevel(aim.target) + aim.fingerOffset); }, 10);
    player.add([&player, arrived = -1.0]() mutable {
        if (arrived < 0)
            arrived = player.now();
        if (!arrowsShown()) { // the tool is at work: the finger waits for it
            player.waitFor(1.6);
            return true;
        }
        if (player.now() - arrived > 0.5) {
            if (player.missedTooOften())
                player.fail("a tool never took on its target");
            return true;
        }
        return false;
    });
    player.release();
    player.waitFor(0.6);
}

void EngineStrategy::openPopup(Player& player) {
    const int s = step();
    Node* part = nullptr;
    if (Node* l = level())
        for (Node* c : l->children()) {
            const std::string pic = pictureOf(c);
            if ((s == 6 && pic.rfind("EV_Wire_", 0) == 0) || (s == 7 && pic == "EV_Pipe_Crack.png") ||
                (s == 8 && pic == "EV_Light.png")) {
                part = c;
                break;
            }
        }
    if (!part)
        return player.fail("nothing to tap for step " + std::to_string(s));
    player.setStatus("opening the popup of step " + std::to_string(s));
    player.tap([part] { return centre(part); });
    player.waitUntil([] { return popup() != nullptr; }, 1.0, "the popup");
}

void EngineStrategy::playPopup(Player& player, Node* p) {
    if (!popupReady(p)) {
        player.waitFor(0.1); // coming in, holding after a drop, or leaving
        return;
    }
    const std::string name = p->className();
    player.setStatus(name);
    Node* card = childWith(p, "EV_Popup.png");
    if (name == "Engine_CableJoint") {
        if (Node* cable = childWith(card, "EV_CV_Cable_1_0.png"); cable)
            return joinCable(player, {385.8f, 458.14f}, {580.73f, 337.12f});
        if (Node* cable = childWith(card, "EV_CV_Cable_2_0.png"); cable)
            return joinCable(player, {429.75f, 286.59f}, {692.28f, 463.46f});
    }
    // Headlight and pipe parts: the first one loose and grown, onto its place.
    for (Node* c : p->children()) {
        const std::string pic = pictureOf(c);
        if (c->opacity() != 255 || c->scaleX() != 1)
            continue;
        if (pic.rfind("EV_LR_Move_", 0) == 0) {
            // Parts 1 to 3 of the left lamp; the mirrored ones go into the right lamp.
            const auto* sprite = dynamic_cast<const engine::Sprite*>(c);
            const std::size_t index =
                static_cast<std::size_t>(pic[11] - '1') + (sprite->isFlippedX() ? 3 : 0);
            const Vec2 target = lampTargets()[index];
            return carryPart(player, c, [target] { return onScreenAt(target); });
        }
        if (pic.rfind("EV_PR_Part_", 0) == 0) {
            // The place on the card shows the same number, still broken.
            Node* slot = childWith(card, pic.substr(0, 12) + "_0.png");
            if (!slot)
                continue;
            return carryPart(player, c, [slot] { return centre(slot); });
        }
    }
    player.waitFor(0.1); // the popup finishes on its own
}

void EngineStrategy::joinCable(Player& player, Vec2 from, Vec2 to) {
    player.press([from] { return onScreenAt(from); });
    player.dragTo([to] { return onScreenAt(to); }, 10);
    player.release();
    player.waitFor(0.2);
}

void EngineStrategy::carryPart(Player& player, Node* part, std::function<Vec2()> target) {
    player.press([part] { return centre(part); });
    // The part hangs 50 above the finger.
    player.dragTo([target] { return target() - Vec2{0, 50}; }, 10);
    player.release();
    player.waitFor(0.6);
}

} // namespace

std::unique_ptr<LevelStrategy> makeEngineStrategy() {
    return std::make_unique<EngineStrategy>();
}

} // namespace autoplay

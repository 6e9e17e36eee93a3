// The autoplay player's engine level: the five hub tools, each on the first part that still needs
// it; the wires, cracks and headlights tapped to open their popups; the cables joined end to end
// and every loose part carried onto its place; and the screws put back in.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "engine/node/sprite.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_strategy.h"
#include "levels/car_engine/engine_cable_joint.h"
#include "levels/car_engine/engine_view.h"
#include "levels/car_engine/parts_popup.h"

using engine::Node;
using engine::Vec2;

namespace autoplay {
namespace {

// --- what the player sees of the level ------------------------------------------------------------

std::optional<EngineView::Face> face() {
    return runningFace<EngineView>();
}

// The current step: 1 to 5 the tools, 6 to 8 the popups, 9 the end.
int step() {
    const auto f = face();
    return f ? f->step : 0;
}

const Node* popup() {
    const auto f = face();
    return f ? f->popup : nullptr;
}

// A point of the level's own space, on screen.
Vec2 onScreenAt(Vec2 inLevel) {
    const Node* l = runningLayer();
    return l ? l->convertToWorldSpace(inLevel) : winCentre();
}

Vec2 inLevel(const Node* n) {
    const Node* l = runningLayer();
    return l && n->parent() ? l->convertToNodeSpace(n->parent()->convertToWorldSpace(n->position())) : Vec2{};
}

bool arrowsShown() {
    const auto f = face();
    return f && std::any_of(f->arrows.begin(), f->arrows.end(),
                            [](const Node* arrow) { return arrow->position().x < 5000; });
}

bool levelComplete() {
    return runningLevelFinished<EngineView>();
}

// The first target of the step that still needs its tool, with where the finger goes so that the
// tool's working point lies on it.
struct Aim {
    const Node* target = nullptr;
    Vec2 fingerOffset;
};

Aim aimFor(int s) {
    const auto f = face();
    if (!f || s < 1 || s > 5)
        return {};
    const std::vector<const engine::Sprite*> cap{f->cap};
    const std::vector<const engine::Sprite*>* targets[] = {&f->screws, &f->hammerDirts, &f->weldingDirts,
                                                           &f->brushDirts, &cap};
    const engine::Sprite* first = nullptr;
    for (const engine::Sprite* t : *targets[s - 1])
        if (!first && t->opacity() == 255)
            first = t;
    // The tool hangs above the finger; each works at its own point of the picture.
    static const Vec2 kOffsets[] = {{0, -200}, {65, -50}, {90, -96}, {60, -130}, {100, -130}};
    return {first, kOffsets[s - 1]};
}

const Node* usableIcon() {
    if (const auto f = face())
        for (const Node* icon : f->icons)
            if (icon->opacity() == 255)
                return icon;
    return nullptr;
}

// --- how the player plays it ----------------------------------------------------------------------

class EngineStrategy : public LevelStrategy {
public:
    void start() override { reset(); }
    void plan(Player& player) override;

private:
    void useTool(Player& player);
    void openPopup(Player& player);
    void playPopup(Player& player, const Node* p);
    void joinCable(Player& player, Vec2 from, Vec2 to);
    void carryPart(Player& player, const Node* part, std::function<Vec2()> target);
};

void EngineStrategy::plan(Player& player) {
    if (sceneName() != levelClass())
        return player.fail("left the engine level unexpectedly");
    if (const Node* p = popup())
        return playPopup(player, p);
    const auto f = face();
    if (!f || !f->panel)
        return player.fail("no tool panel");
    const Node* tools = f->panel;
    if (tools->numberOfRunningActions() > 0) { // sliding, or busy after a tool's work
        player.waitFor(0.1);
        return;
    }
    const int s = step();
    if (s == 9)
        return finishWhen(player, [] { return levelComplete(); });
    if (s >= 6 && s <= 8)
        return openPopup(player);
    if (s >= 1 && s <= 5)
        return useTool(player);
    player.waitFor(0.1); // the panel has not arrived yet
}

void EngineStrategy::useTool(Player& player) {
    const Node* icon = usableIcon();
    if (!icon || !aimFor(step()).target) {
        player.waitFor(0.2); // the tool comes back to the panel
        return;
    }
    LevelStrategy::useTool(
        player, {.name = pictureOf(icon),
                 .icon = icon,
                 .aim = []() -> std::vector<Stroke> {
                     const Aim aim = aimFor(step());
                     if (!aim.target)
                         return {};
                     return {{[aim] { return onScreenAt(inLevel(aim.target) + aim.fingerOffset); }, 10}};
                 },
                 // The arrows go while the tool is at work: the finger waits for it.
                 .took = [] { return !arrowsShown(); },
                 .afterwards = [&player] { player.waitFor(1.6); },
                 .retry = 0.2,
                 .rest = 0.6});
}

void EngineStrategy::openPopup(Player& player) {
    const int s = step();
    const Node* part = nullptr;
    if (const auto f = face()) {
        const auto& parts = s == 6 ? f->wires : s == 7 ? f->cracks : f->lights;
        if (s >= 6 && s <= 8 && !parts.empty())
            part = parts.front();
    }
    if (!part)
        return player.fail("nothing to tap for step " + std::to_string(s));
    player.setStatus("opening the popup of step " + std::to_string(s));
    player.tap([part] { return centre(part); });
    player.waitUntil([] { return popup() != nullptr; }, 1.0, "the popup");
}

void EngineStrategy::playPopup(Player& player, const Node* p) {
    player.setStatus(p->className());
    // The popups stand still while they take touches: their points are taken on screen now.
    const auto onScreen = [p](Vec2 inPopup) { return p->convertToWorldSpace(inPopup); };
    if (const auto* joint = dynamic_cast<const Engine_CableJoint*>(p)) {
        const Engine_CableJoint::Face f = joint->face();
        if (!f.popup.ready)
            return player.waitFor(0.1); // coming in, or leaving
        for (std::size_t end = 0; end < f.ends.size(); end += 2)
            if (!f.joined[end])
                return joinCable(player, onScreen(f.ends[end]), onScreen(f.ends[end + 1]));
    } else if (const auto* parts = dynamic_cast<const PartsPopup*>(p)) {
        const PartsPopup::Face f = parts->face();
        if (!f.popup.ready)
            return player.waitFor(0.1); // coming in, holding after a drop, or leaving
        // The first part loose and grown, onto its place.
        for (std::size_t i = 0; i < f.parts.size(); ++i) {
            const Node* part = f.parts[i];
            if (part->opacity() == 255 && part->scaleX() == 1)
                return carryPart(player, part, [to = onScreen(f.targets[i])] { return to; });
        }
    }
    player.waitFor(0.1); // the popup finishes on its own
}

void EngineStrategy::joinCable(Player& player, Vec2 from, Vec2 to) {
    player.press([from] { return from; });
    player.dragTo([to] { return to; }, 10);
    player.release();
    player.waitFor(0.2);
}

void EngineStrategy::carryPart(Player& player, const Node* part, std::function<Vec2()> target) {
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

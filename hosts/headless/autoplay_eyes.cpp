/*
 * Answers the autoplay bot's questions about the game by reading the live node tree, recognising
 * things by class name, picture file, z-order, opacity, scale and running actions. Searches start
 * at the running scene, narrow to the level node and then to its scroll view, and a missing stage
 * is passed on as null. No result is cached, so the answers follow the tree from frame to frame.
 * The nodes returned are plain pointers into that tree and are not owned here.
 */
#include "hosts/headless/autoplay_eyes.h"

#include <functional>
#include <limits>

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/scroll_view.h"

namespace autoplay {
namespace {

engine::Node* root() {
    return engine::Director::instance().runningScene();
}

// Depth first, testing a node before its children, so with several matches the earliest in child
// order wins.
engine::Node* findFirst(engine::Node* from, const std::function<bool(engine::Node*)>& match) {
    if (!from)
        return nullptr;
    if (match(from))
        return from;
    for (engine::Node* child : from->children())
        if (engine::Node* hit = findFirst(child, match))
            return hit;
    return nullptr;
}

// A null start visits nothing, which lets callers pass scroll() without checking it.
void forEach(engine::Node* from, const std::function<void(engine::Node*)>& fn) {
    if (!from)
        return;
    fn(from);
    for (engine::Node* child : from->children())
        forEach(child, fn);
}

bool hasPicture(const engine::Node* node, const std::string& picture) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->pictureFile() == picture;
}

engine::Node* level() {
    return findFirst(root(), [](engine::Node* n) { return n->className() == "TyreRepair"; });
}

engine::ScrollView* scroll() {
    return dynamic_cast<engine::ScrollView*>(
        findFirst(level(), [](engine::Node* n) { return dynamic_cast<engine::ScrollView*>(n) != nullptr; }));
}

// Relies on the layout: the close-up is whatever node directly holds the level's first scroll
// view.
engine::Node* closeUp() {
    engine::ScrollView* view = scroll();
    return view ? view->parent() : nullptr;
}

bool onScreen(engine::Vec2 p) {
    const engine::Size win = engine::Director::instance().winSize();
    return p.x >= 0 && p.x <= win.width && p.y >= 0 && p.y <= win.height;
}

} // namespace

// The name is the class of the scene's first child, not of the scene itself, so putting another
// node in front of it would change what the bot sees.
std::string sceneName() {
    engine::Node* scene = root();
    if (!scene || scene->children().empty())
        return "";
    return scene->children().front()->className();
}

engine::Node* findSprite(const std::string& picture) {
    return findFirst(root(), [&](engine::Node* n) { return hasPicture(n, picture); });
}

std::string pictureOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->pictureFile() : "";
}

// Null gives the middle of the window, so the result of a failed search can be passed straight in.
engine::Vec2 centre(const engine::Node* node) {
    if (!node)
        return winCentre();
    const engine::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}

engine::Vec2 winCentre() {
    const engine::Size win = engine::Director::instance().winSize();
    return {win.width / 2, win.height / 2};
}

// Each axis has its own scale: with a 1024 × 768 design in a 2048 × 1536 window, (100, 50) becomes
// (200, 100).
engine::Vec2 toPixels(engine::Vec2 design) {
    const auto& d = engine::Director::instance();
    const engine::Size px = d.windowSizeInPixels(), win = d.winSize();
    return {design.x * px.width / win.width, design.y * px.height / win.height};
}

// Looks only at the level's direct children; the bot takes a count of exactly 2 as all wheels
// done.
int repairedWheels() {
    int count = 0;
    if (engine::Node* l = level())
        for (engine::Node* child : l->children())
            count += hasPicture(child, "CW_Tyre.png") ? 1 : 0;
    return count;
}

engine::Node* damagedWheel() {
    engine::Node* l = level();
    if (!l)
        return nullptr;
    for (engine::Node* child : l->children())
        if (hasPicture(child, "CW_TyreWithPuncture.png"))
            return child;
    return nullptr;
}

bool levelComplete() {
    engine::Node* burst = findFirst(level(), [](engine::Node* n) {
        const auto* p = dynamic_cast<const engine::ParticleSystem*>(n);
        return p && p->plistFile() == "PhaseCompleteParticle.plist";
    });
    engine::Node* setting = findSprite("setting_Menu.png");
    // The burst alone is not enough: the setting button must also be running an action.
    return burst && setting && setting->numberOfRunningActions() > 0;
}

// Open means full scale and at rest. A close-up at scale 0 with no actions is closed, and then
// both this and closeUpMoving() are false.
bool closeUpOpen() {
    engine::Node* layer = closeUp();
    return layer && layer->scaleX() == 1 && layer->numberOfRunningActions() == 0;
}

bool closeUpMoving() {
    engine::Node* layer = closeUp();
    // A scale strictly between the two ends counts as moving even with no action running, for
    // example 0.5.
    return layer && (layer->numberOfRunningActions() > 0 || (layer->scaleX() != 0 && layer->scaleX() != 1));
}

engine::Rect scrollWindow() {
    engine::ScrollView* view = scroll();
    return view ? view->worldBoundingBox() : engine::Rect{};
}

engine::Node* usableIcon() {
    engine::Node* l = level();
    if (!l)
        return nullptr;
    for (engine::Node* child : l->children()) {
        // Panel icons sit at z-order 8; the hand plugs share their picture but hang at 10.
        if (child->localZOrder() != 8 || pictureOf(child).rfind("TR_PanelTool", 0) != 0)
            continue;
        // Skips icons that are faded, still animating or centred outside the window; the first
        // that passes in child order is used. With none, planTool() waits and asks again.
        if (child->opacity() == 255 && child->numberOfRunningActions() == 0 && onScreen(centre(child)))
            return child;
    }
    return nullptr;
}

bool toolsReady() {
    return usableIcon() != nullptr;
}

namespace {

// An arrow counts only at full opacity, so one that is fading is already gone as far as the bot is
// concerned. The bot reads an empty list after a drag as the tool having acted.
std::vector<engine::Node*> shownHints() {
    std::vector<engine::Node*> hints;
    forEach(scroll(), [&](engine::Node* n) {
        if (hasPicture(n, "ArrowIndication.png") && n->opacity() == 255)
            hints.push_back(n);
    });
    return hints;
}

} // namespace

bool hintsShown() {
    return !shownHints().empty();
}

// One hole with its centre outside the scroll window is enough. Without a scroll view or holes the
// answer is false, so the bot does not try to scroll.
bool holeOutOfView() {
    const engine::Rect window = scrollWindow();
    bool out = false;
    forEach(scroll(), [&](engine::Node* n) {
        if (hasPicture(n, "TR_HoleDark.png") || hasPicture(n, "TR_HoleLight.png"))
            out = out || !window.contains(centre(n));
    });
    return out;
}

// With several arrows shown, the first in tree order decides which hole is worked on.
engine::Node* holeToWorkOn() {
    const auto hints = shownHints();
    if (hints.empty())
        return nullptr;
    // The arrow floats 70 points above its hole.
    const engine::Vec2 below = centre(hints.front()) - engine::Vec2{0, 70};
    engine::Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    forEach(scroll(), [&](engine::Node* n) {
        if (!hasPicture(n, "TR_HoleDark.png") && !hasPicture(n, "TR_HoleLight.png"))
            return;
        // The nearest hole wins: an arrow at (300, 270) points at (300, 200), so a hole centred
        // there has distance 0. On a tie the earlier one is kept.
        const float d = centre(n).distance(below);
        if (d < bestDistance)
            bestDistance = d, best = n;
    });
    return best;
}

engine::Vec2 fingerFor(const engine::Node* hole) {
    engine::Node* l = level();
    if (!l || !hole)
        return winCentre();
    // The 100 points are taken off in the level's own space, so the offset scales with the level:
    // at half scale the finger is 50 world points below the hole.
    const engine::Vec2 inLevel = l->convertToNodeSpace(centre(hole));
    return l->convertToWorldSpace(inLevel - engine::Vec2{0, 100});
}

} // namespace autoplay

/*
 * Answers the autoplay player's questions about the live node tree: which node matches, what
 * picture it shows and where it lies. Searches by class or picture start from the Director's
 * running scene at the moment of the call and share one depth-first walk, findFirst, each with its
 * own test. Nothing is cached here, so an answer describes the tree only as it stood during the
 * call.
 */
#include "hosts/common/autoplay_eyes.h"

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"

namespace autoplay {
namespace {

engine::Node* root() {
    return engine::Director::instance().runningScene();
}

} // namespace

const engine::Node* findFirst(const engine::Node* from,
                              const std::function<bool(const engine::Node*)>& match) {
    if (!from)
        return nullptr;
    if (match(from))
        return from;
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child beats a shallow one under the second.
    for (const engine::Node* child : from->children())
        if (const engine::Node* hit = findFirst(child, match))
            return hit;
    return nullptr;
}

void forEach(const engine::Node* from, const std::function<void(const engine::Node*)>& fn) {
    if (!from)
        return;
    fn(from);
    for (const engine::Node* child : from->children())
        forEach(child, fn);
}

bool hasPicture(const engine::Node* node, const std::string& picture) {
    // The cast gives null for a null node as well as for one that is not a sprite, so both answer
    // false.
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->pictureFile() == picture;
}

const engine::Node* childWith(const engine::Node* parent, const std::string& picture) {
    if (parent)
        for (const engine::Node* child : parent->children())
            if (hasPicture(child, picture))
                return child;
    return nullptr;
}

std::string sceneName() {
    engine::Node* scene = root();
    if (!scene || scene->children().empty())
        return "";
    return scene->children().front()->className();
}

const engine::Node* runningLayer() {
    const engine::Node* scene = root();
    return scene && !scene->children().empty() ? scene->children().front() : nullptr;
}

const engine::Node* findLayer(const std::string& className) {
    return findFirst(root(), [&](const engine::Node* n) { return n->className() == className; });
}

const engine::Node* findSprite(const std::string& picture) {
    return findFirst(root(), [&](const engine::Node* n) { return hasPicture(n, picture); });
}

std::string pictureOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->pictureFile() : "";
}

// A null level has no burst, and a null button is ruled out before it is asked for its actions;
// both give false.
bool levelFinished(const engine::Node* level, const engine::Node* settingButton) {
    return hasBurst(level, "PhaseCompleteParticle.plist") && settingButton &&
           settingButton->numberOfRunningActions() > 0;
}

bool hasBurst(const engine::Node* from, const std::string& plist) {
    return findFirst(from, [&](const engine::Node* n) {
               const auto* p = dynamic_cast<const engine::ParticleSystem*>(n);
               return p && p->plistFile() == plist;
           }) != nullptr;
}

engine::Vec2 centre(const engine::Node* node) {
    // A null node still yields a point, so a caller that must tell the cases apart has to check
    // the pointer itself.
    if (!node)
        return winCentre();
    const engine::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}

bool onScreen(engine::Vec2 p) {
    const engine::Size win = engine::Director::instance().winSize();
    // The edges count as inside: in a 480 by 320 window, (480, 320) is on screen and (481, 320) is
    // not.
    return p.x >= 0 && p.x <= win.width && p.y >= 0 && p.y <= win.height;
}

engine::Vec2 winCentre() {
    const engine::Size win = engine::Director::instance().winSize();
    return {win.width / 2, win.height / 2};
}

engine::Vec2 toPixels(engine::Vec2 design) {
    const auto& d = engine::Director::instance();
    const engine::Size px = d.windowSizeInPixels(), win = d.winSize();
    // Each axis has its own scale: with 480 by 320 points on 960 by 480 pixels, (100, 100) becomes
    // (200, 150).
    return {design.x * px.width / win.width, design.y * px.height / win.height};
}

} // namespace autoplay

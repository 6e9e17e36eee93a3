/*
 * Supplies the building blocks that screens share: window geometry, sprites, the bottom mask,
 * sounds, particle bursts and the wide-screen squeeze. Sounds start in playOnce, but only playSFX
 * keeps the id, in the global SFX, so its effects, Appreciation's among them, replace one another.
 * The tap, burst and playSound effects keep no id and cannot be stopped through StopSFX.
 */
#include "toolkit/scene_helpers.h"

#include <cstdlib>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/node/layer.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/platform.h"

namespace {

// Every game effect plays once, at pitch 1, centred, at full gain.
std::uint32_t playOnce(const std::string& file) {
    return engine::Director::instance().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void stopEffect(std::uint32_t id) {
    engine::Director::instance().audio().stopEffect(id);
}

} // namespace

engine::Size winSize() {
    return engine::Director::instance().winSize();
}

engine::Vec2 winCenter() {
    const engine::Size size = winSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

void logScreenEvent(const std::string& event, const std::string& itemId) {
    platform::analytics().logEvent(event, {{platform::kItemId, itemId}, {platform::kItemName, event}});
}

// Returns null when there is no parent or the picture gives no sprite, so callers check before
// use. The pointer is not an owner: the parent's child list keeps the sprite, and the pointer is
// good only while it stays there.
engine::Sprite* createSprite(engine::Node* parent, const std::string& picture, engine::Vec2 position,
                             int zOrder, float scaleX, float scaleY) {
    if (!parent) {
        engine::log("createSprite: no parent for %s", picture.c_str());
        return nullptr;
    }
    engine::Ref<engine::Sprite> sprite = engine::Sprite::create(picture);
    if (!sprite)
        return nullptr;
    parent->addChild(sprite, zOrder);
    sprite->setPosition(position);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    return sprite.get();
}

void AddBlackPartAtBottom(engine::Node* parent) {
    if (!parent)
        return;
    engine::Ref<engine::LayerColor> mask = engine::LayerColor::create(engine::Color4{0, 0, 0, 255});
    if (!mask)
        return;
    // Makes the position below refer to the anchor point, the middle of the top edge, which the
    // scaling also grows from.
    mask->setIgnoreAnchorForPosition(false);
    mask->setGlobalZOrder(10000);
    // Hung from the middle of its top edge at the parent's bottom, twice the window: it covers
    // everything below y = 0 and out to both sides.
    mask->setAnchorPoint({0.5f, 1.0f});
    mask->setPosition(winSize().width * 0.5f, 0);
    // In a window 1000 wide the mask is 2000 wide around x = 500, so it reaches from -500 to 1500.
    mask->setScale(2.0f);
    parent->addChild(mask);
}

void TapEffect(engine::Node* node) {
    if (!node)
        return;
    using namespace engine::actions;
    // The scale at the moment of the call is what the bounce returns to, 0.8 going to 0.9 and
    // back, so the node should be at rest when this starts.
    const float s = node->scale();
    node->runAction(sequence({scaleTo(0.2f, s + 0.1f), scaleTo(0.2f, s)}));
}

void TapItem() {
    playOnce("TapItem.mp3");
}

void TapButton() {
    playOnce("TapButton.mp3");
}

void playSound(const std::string& file) {
    playOnce(file);
}

void playSFX(const std::string& file) {
    // Stops the old effect first, because the assignment below overwrites the only record of its
    // id.
    stopEffect(SFX);
    SFX = playOnce(file);
}

void StopSFX() {
    stopEffect(SFX);
}

// The position counts only for a tool burst; a completed phase always bursts from the top centre,
// at y = 888 in a window 768 high. The sound comes first and plays even if the particle system
// cannot be created.
void setParticle(engine::Node* parent, engine::Vec2 position, bool phaseComplete) {
    if (!parent)
        return;
    playOnce(phaseComplete ? std::string("ViewDone.mp3")
                           : engine::formatString("Sparkle_%d.mp3", engine::randomInt(2, 4)));
    engine::Ref<engine::ParticleSystem> burst = engine::ParticleSystem::create(
        phaseComplete ? "PhaseCompleteParticle.plist" : "ToolCompleteParticle.plist");
    if (!burst)
        return;
    burst->setAutoRemoveOnFinish(true); // a burst that has played out leaves the tree
    parent->addChild(burst, 1000);
    if (!phaseComplete) {
        burst->setPosition(position);
        return;
    }
    burst->setScaleY(-1.0f); // emits downwards from above the top edge
    burst->setPosition(winSize().width * 0.5f, winSize().height + 120);
}

void Appreciation() {
    playSFX(engine::formatString("Appreciation%d.mp3", engine::randomInt(2, 14)));
}

// Multiplies the draw by 2 to the power -31, so 1073741824 gives 0.5. The narrowing to float can
// round up: a draw of 2147483647 gives exactly 1.
float randomSeconds() {
    return static_cast<float>(engine::randomC() * 0x1p-31);
}

// Squeezes the longer side to 0.8, or the height when both are equal, and returns how far callers
// should move edge items outwards, 0 when nothing was squeezed. The layer must not be null when
// isIphone5 is set.
float applyWideScreenLayout(engine::Node* layer) {
    if (!isIphone5)
        return 0;
    const engine::Size win = winSize();
    if (win.width > win.height)
        layer->setScaleX(0.8f);
    else
        layer->setScaleY(0.8f);
    return 130;
}

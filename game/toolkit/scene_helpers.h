#pragma once
// Free helpers every scene uses: sprites, the black mask below the screen, effects and bursts.
#include <string>

#include "engine/math/vec2.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"

// Where a picture not in use waits, far off screen, instead of being hidden.
inline constexpr engine::Vec2 kParkingPoint{100000, 100000};

// A negative z-order puts the sprite behind its parent's own picture.
engine::Sprite* createSprite(engine::Node* parent, const std::string& picture, engine::Vec2 position,
                             int zOrder, float scaleX, float scaleY);
void AddBlackPartAtBottom(engine::Node* parent);
void TapEffect(engine::Node* node);
void TapItem();
void TapButton();
void playSound(const std::string& file);
void playSFX(const std::string& file);
void StopSFX();
void setParticle(engine::Node* parent, engine::Vec2 position, bool phaseComplete);
void Appreciation();
// A random time in [0, 1) seconds from the C library's kind of generator: engine::randomC() / 2^31.
float randomSeconds();

// The window (design) size and its centre.
engine::Size winSize();
engine::Vec2 winCenter();
// Logs a screen's analytics event with its item id and item name.
void logScreenEvent(const std::string& event, const std::string& itemId);

// The wide-screen layout: shrinks the layer to 0.8 on its long axis and returns how far corner
// buttons are pushed out (130 points; 0 when the layout is off).
float applyWideScreenLayout(engine::Node* layer);

// A new scene holding the layer; a layer that could not be made leaves the scene empty.
template <class L> engine::Ref<engine::Scene> sceneHolding(engine::Ref<L> layer) {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    if (scene && layer)
        scene->addChild(layer);
    return scene;
}

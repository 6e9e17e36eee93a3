#pragma once
// Free helpers every scene uses: sprites, the black mask below the screen, effects and bursts.
#include <string>

#include "engine/math/vec2.h"
#include "engine/node/sprite.h"

engine::Sprite* createSprite(engine::Node* parent, const std::string& picture, engine::Vec2 position,
                             unsigned int zOrder, float scaleX, float scaleY);
void AddBlackPartAtBottom(engine::Node* parent);
void TapEffect(engine::Node* node);
void TapItem();
void TapButton();
void playSound(const std::string& file);
void playSFX(const std::string& file);
void StopSFX();
void setParticle(engine::Node* parent, engine::Vec2 position, bool phaseComplete);
void Appreciation();

// The window (design) size and its centre.
engine::Size winSize();
engine::Vec2 winCenter();
// Logs a screen's analytics event with its item id and item name.
void logScreenEvent(const std::string& event, const std::string& itemId);

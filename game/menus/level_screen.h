#pragma once
#include <vector>

#include "engine/events/listeners.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "toolkit/screen_listeners.h"

// Level select: five level pictures on a strip dragged sideways; it snaps to the nearest one,
// and a tap on the centred picture starts that level through the loading scene.
class LevelScreen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<LevelScreen> create();
    bool init() override;
    void update(float dt) override;

private:
    void setTouchRegister();
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    void chooseTile(std::size_t index);
    void snapStrip();
    // The star on the tile of a job the player has finished.
    void addFinishedStar(engine::Sprite* tile);
    // A tile's position in this layer's space.
    engine::Vec2 tilePosition(const engine::Sprite* tile) const;

    engine::Vec2 touchPoint;
    float wideOffset = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    std::vector<engine::Ref<engine::Sprite>> tiles;
    engine::Layer* strip = nullptr;
    engine::Vec2 dragOffset;
    bool dragging = false;
    float moved = 100;
    engine::Vec2 touchStart;
    ScreenListeners listeners;
};

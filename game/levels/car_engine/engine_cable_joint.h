#pragma once
// The cable popup of the engine level: two loose cables close up; dragging one end of a cable to
// its other end joins it. Both joined, the hub moves on to the pipes.
#include <array>
#include <cstdint>

#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "toolkit/popup_frame.h"

class Engine_CableJoint : public PopupFrame {
protected:
    void buildContent() override;
    void popupTouchBegan(const engine::Touch& touch) override;
    void popupTouchMoved(const engine::Touch& touch) override;
    void popupTouchEnded(const engine::Touch& touch) override;

private:
    void joinHeldCable();
    void finish();

    std::array<engine::Sprite*, 2> cables{};
    engine::ParticleSystem* wireSpark = nullptr;
    engine::Sprite* arrow = nullptr;
    std::array<engine::Vec2, 4> cableEnds{};
    std::array<bool, 4> endJoined{};
    std::int32_t heldEnd = -1;
    std::int32_t targetEnd = -1;
};

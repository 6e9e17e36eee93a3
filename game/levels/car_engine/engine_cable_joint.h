#pragma once
// The cable popup of the engine level: two loose cables close up; dragging one end of a cable to
// its other end joins it. Both joined, the hub moves on to the pipes.
#include <array>
#include <cstdint>

#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "toolkit/popup_frame.h"

class Engine_CableJoint : public PopupFrame {
public:
    // The two cables with their four ends (in the popup's space): ends 2n and 2n + 1 belong to
    // cable n and are joined together.
    struct Face {
        PopupFace popup;
        std::array<const engine::Sprite*, 2> cables{};
        std::array<engine::Vec2, 4> ends{};
        std::array<bool, 4> joined{};
    };
    Face face() const { return {popupFace(), {cables[0], cables[1]}, cableEnds, endJoined}; }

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

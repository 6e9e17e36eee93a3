#pragma once
// The car wash level: a dirty car washed with six tools in a fixed order — shower, soap brush,
// first towel, the automatic wash curtain, second towel and dryer.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "toolkit/level_frame.h"

class CarWashLevel2 : public LevelFrame {
public:
    static engine::Ref<engine::Scene> createScene();

    void createAll();
    void createPanel();
    void toolTouchEnd();

protected:
    Values frameValues() const override;
    void buildContent() override;

private:
    engine::Sprite* carSprite = nullptr;
    std::array<engine::Sprite*, 2> tyreSprites{};
    std::array<engine::Sprite*, 4> dirtSpots{};
    engine::Sprite* dirtOverlay = nullptr;
    engine::Sprite* purpleFoam = nullptr;
    // The spot lists keep one reference on each sprite for the level's lifetime.
    std::vector<engine::Ref<engine::Sprite>> washSpots;
    std::array<engine::Vec2, 34> washSpotPositions{};
    engine::ParticleSystem* soapParticles = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* panelBack = nullptr;
    std::array<engine::Vec2, 6> slotPositions{};
    std::vector<engine::Ref<engine::Sprite>> panelTools;
    std::vector<engine::Ref<engine::Sprite>> useTools;
    std::int32_t selectedTool = -1;
    std::uint32_t loopSoundId = 0;
    engine::Sprite* curtainOverlay = nullptr;
    engine::Sprite* dryerUpper = nullptr;
    engine::Sprite* dryerLight = nullptr;
};

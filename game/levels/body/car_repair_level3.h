#pragma once
// The body repair level: one car seen from the side, six tools in a fixed order — a pump for the
// tyres, a hammer for the dents, an oil can, a paint gun for the patches, a welding torch for the
// scratches and a towel for the polish.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_timer.h"
#include "toolkit/level_frame.h"

class CarRepairLevel3 : public LevelFrame {
public:
    static engine::Ref<engine::Scene> createScene();

    void createAll();
    void createPanel();

protected:
    Values frameValues() const override;
    void buildContent() override;

private:
    // Where pictures not in use wait, far off screen.
    static constexpr engine::Vec2 kParked{100000, 100000};

    engine::Sprite* carSprite = nullptr;
    engine::Sprite* hitProbe = nullptr;
    std::array<engine::Sprite*, 2> tyreSprites{};
    std::array<engine::Sprite*, 3> dentSprites{};
    std::array<engine::Sprite*, 3> scratchSprites{};
    std::array<engine::Sprite*, 2> paintSpotSprites{};
    std::array<engine::Sprite*, 3> arrowSprites{};
    engine::Layer* clockLayer = nullptr;
    engine::Sprite* clockPin = nullptr;
    engine::Label* pressureLabel = nullptr;
    std::int32_t pressureValue = 0;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* panelBack = nullptr;
    std::array<engine::Vec2, 6> slotPositions{};
    // The tool lists keep one reference on each sprite for the level's lifetime.
    std::vector<engine::Ref<engine::Sprite>> panelTools;
    std::vector<engine::Ref<engine::Sprite>> useTools;
    std::int32_t selectedTool = -1;
    std::uint32_t loopSoundId = 0;
    engine::Sprite* pumpPipe = nullptr;
    engine::Sprite* oilCap = nullptr;
    engine::Sprite* oilStream = nullptr;
    engine::Sprite* oilNozzle = nullptr;
    engine::Sprite* weldFlame = nullptr;
    engine::Sprite* bonnetOpen = nullptr;
    engine::Sprite* fillerNeck = nullptr;
    engine::Sprite* oilGauge = nullptr;
    engine::ProgressTimer* oilLevelBar = nullptr;
};

#pragma once
// The body repair level: one car seen from the side, six tools in a fixed order — a pump for the
// tyres, a hammer for the dents, an oil can, a paint gun for the patches, a welding torch for the
// scratches and a towel for the polish.
#include <array>
#include <cstdint>

#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_timer.h"
#include "toolkit/level_frame.h"
#include "toolkit/tool_panel.h"

class CarRepairLevel3 : public LevelFrame {
public:
    static engine::Ref<engine::Scene> createScene();

    // What a test or the autoplay player reads of the level: its parts by what they are, never by
    // picture or z-order. Tools in the panel's order: pump, hammer, oil can, paint gun, torch,
    // towel; each tool's targets in the order its hint arrows take them.
    struct Face {
        FrameFace frame;
        const engine::Sprite* car = nullptr;   // tag 2 once polished: the level is done
        const engine::Sprite* probe = nullptr; // the point the pump and the torch carry
        std::array<const engine::Sprite*, 2> tyres{}, patches{};
        std::array<const engine::Sprite*, 3> dents{}, scratches{}, arrows{};
        std::array<const engine::Sprite*, 6> icons{}, hands{}, slotBacks{};
        const engine::Sprite* bonnet = nullptr; // standing open for the oil
        const engine::Sprite* filler = nullptr; // the oil goes in here
        const engine::Sprite* oilGauge = nullptr;
        const engine::ProgressTimer* oilBar = nullptr;
        const engine::Layer* clock = nullptr; // the pressure gauge, with its needle and count
        const engine::Sprite* pin = nullptr;
        const engine::Label* label = nullptr;
        const engine::Layer* panel = nullptr;
        const engine::Sprite* panelBack = nullptr;
    };
    Face face() const;

protected:
    Values frameValues() const override;
    void buildContent() override;
    void levelTouchBegan(const engine::Touch& touch) override;
    void levelTouchMoved(const engine::Touch& touch) override;
    void levelTouchEnded(const engine::Touch& touch) override;

private:
    void createAll();
    void createPanel();
    void showIndication();
    void toolTouchEnd();
    void TyrePressureIncrease();

    // Touch flow (car_repair_level3_flow.cpp).
    void pickUpTool(const engine::Touch& touch);
    void placeTool();
    void parkArrows();
    // A finished step: its icon dims for good and the next tool lights up.
    void passOn(std::size_t done);

    // Tool steps (car_repair_level3_steps.cpp).
    void testHits(int tool);
    bool probeHits(engine::Vec2 at, const engine::Node* target);
    void pumpTyre(std::size_t k);
    void gaugeReady();
    void tyreDone();
    void hammerDent(std::size_t k);
    void blow(std::size_t k);
    void dentDone(std::size_t k);
    void openFiller();
    void pourStart();
    void pour();
    void oilDone();
    void paintPatch(std::size_t k);
    void patchDone(std::size_t k);
    void weldScratch(std::size_t k);
    void scratchDone(std::size_t k);
    void rub(bool overCar);
    void polishDone();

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
    std::array<engine::Sprite*, 6> slotBacks{};
    // The icons, the tools in the hand (one reference each) and which tool is in the hand.
    ToolPanel tools{{.flyBack = 0.5f, .iconDelay = 0.49f}};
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

#pragma once
// The engine repair level: an engine bay under a bonnet held by five screws, three kinds of dirt,
// a water cap, and three popup tasks (cables, pipes, headlights). The tool panel's tag is the
// current step; targets keep their progress in their opacity.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "toolkit/level_frame.h"

class EngineView : public LevelFrame {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<EngineView> create();

    void createPanel();
    void setPanel(int step);
    void showIndication();
    void hideIndication();
    void onExit() override;

protected:
    Values frameValues() const override;
    void buildContent() override;
    void levelTouchBegan(const engine::Touch& touch) override;
    void levelTouchMoved(const engine::Touch& touch) override;
    void levelTouchEnded(const engine::Touch& touch) override;

private:
    // Where sprites not in use wait, far off screen.
    static constexpr engine::Vec2 kParked{100000, 100000};

    void createLayout();

    // Step machine (engine_view_steps.cpp).
    int step() const;
    bool secondPass() const;
    // Opens the popup when the touch is on one of the parts; they show mended 2.0 s later.
    template <class Popup>
    bool openPopupAt(const std::vector<engine::Ref<engine::Sprite>>& parts, std::function<void()> mended);
    void pickUpTool();
    void hitScrews();
    void hitDirt(const std::vector<engine::Ref<engine::Sprite>>& spots, engine::Vec2 probe);
    void hitWaterCap();
    void takeTarget(engine::Sprite* target);
    void turnScrew(int i, bool back);
    void pourWater();
    void dropTool();
    void finishStepIfDone(int k);
    engine::Ref<engine::Action> returnTool(int k) const;
    engine::Vec2 screwInLayer(int i) const;
    engine::Vec2 inLayer(const engine::Node* child) const;
    const std::vector<engine::Ref<engine::Sprite>>* targetsOf(int stepNumber) const;

    engine::Sprite* bonnet = nullptr;
    engine::Sprite* waterCap = nullptr;
    engine::Sprite* toolPanel = nullptr;
    // The lists keep one reference on each sprite for the level's lifetime.
    std::vector<engine::Ref<engine::Sprite>> bonnetScrews;
    std::vector<engine::Ref<engine::Sprite>> hammerDirts;
    std::vector<engine::Ref<engine::Sprite>> weldingDirts;
    std::vector<engine::Ref<engine::Sprite>> brushDirts;
    std::vector<engine::Ref<engine::Sprite>> wires;
    std::vector<engine::Ref<engine::Sprite>> pipeCracks;
    std::vector<engine::Ref<engine::Sprite>> headLights;
    std::vector<engine::Ref<engine::Sprite>> panelTools;
    std::vector<engine::Ref<engine::Sprite>> useTools;
    std::vector<engine::Ref<engine::Sprite>> arrows;
    std::int32_t selectedTool = -1;
    std::uint32_t loopSoundId = 0;
};

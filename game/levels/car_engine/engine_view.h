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
#include "toolkit/panel_hub.h"
#include "toolkit/tool_panel.h"

class EngineView : public LevelFrame, public PanelHub {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<EngineView> create();

    void setPanel(int step) override;

    // What a test or the autoplay player reads of the hub: its parts by what they are, never by
    // picture or z-order. Tools in the panel's order: screwdriver, hammer, torch, brush, water can.
    struct Face {
        FrameFace frame;
        int step = 0;            // 1 to 5 the tools, 6 wires, 7 pipe, 8 headlights, 9 done
        bool secondPass = false; // the screws going back in
        const engine::Sprite* bonnet = nullptr;
        std::vector<const engine::Sprite*> screws; // children of the bonnet
        std::vector<const engine::Sprite*> hammerDirts, weldingDirts, brushDirts;
        const engine::Sprite* cap = nullptr;
        std::vector<const engine::Sprite*> wires, cracks, lights; // tapped to open the popups
        const engine::Sprite* panel = nullptr;                    // the tool panel, which holds the icons
        std::array<const engine::Sprite*, 5> icons{}, hands{};
        std::vector<const engine::Sprite*> arrows;
        const engine::Node* popup = nullptr; // the popup open over the hub, if one is
    };
    Face face() const;

protected:
    Values frameValues() const override;
    void buildContent() override;
    void levelTouchBegan(const engine::Touch& touch) override;
    void levelTouchMoved(const engine::Touch& touch) override;
    void levelTouchEnded(const engine::Touch& touch) override;

private:
    void createLayout();
    void createPanel();
    void showIndication();
    void hideIndication();

    // Step machine (engine_view_steps.cpp).
    int step() const;
    bool secondPass() const;
    // Opens the popup when the touch is on one of the parts; they show mended 2.0 s later.
    template <class Popup>
    bool openPopupAt(const std::vector<engine::Ref<engine::Sprite>>& parts, std::function<void()> mended);
    void pickUpTool(const engine::Touch& touch);
    void hitScrews();
    void hitDirt(const std::vector<engine::Ref<engine::Sprite>>& spots, engine::Vec2 probe);
    void hitWaterCap();
    void takeTarget(engine::Sprite* target);
    void turnScrew(int i, bool back);
    void pourWater();
    void dropTool();
    void finishStepIfDone(int k);
    engine::Ref<engine::Action> returnTool(int k) const;
    engine::Sprite* panelTool(int k) const { return tools.panelTool(static_cast<std::size_t>(k)); }
    engine::Sprite* useTool(int k) const { return tools.useTool(static_cast<std::size_t>(k)); }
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
    std::vector<engine::Ref<engine::Sprite>> arrows;
    // The five tools: icons on the panel, pictures in the hand, and which one is held.
    ToolPanel tools{{.flyBack = 0.4f, .iconDelay = 0.4f}};
};

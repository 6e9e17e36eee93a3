#pragma once
// The tyre repair level: a car with two punctured wheels; each wheel opens a close-up in which
// both holes get six tools in turn (screw puller, water, towel, cream, plug, finishing tool).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"
#include "toolkit/level_frame.h"
#include "toolkit/tool_panel.h"

class TyreRepair : public LevelFrame {
public:
    static engine::Ref<engine::Scene> createScene();

    // What a test or the autoplay player reads of the level: its parts by what they are, never by
    // picture or z-order. Tools in the panel's order: screw puller, water, towel, cream, six plugs,
    // finishing tool; two of everything on the wheels and the holes, front (left) first.
    struct Face {
        FrameFace frame;
        const engine::Sprite* car = nullptr;
        std::array<const engine::Sprite*, 2> wheels{};
        std::array<bool, 2> repaired{}; // each wheel, once its close-up has closed on it mended
        std::array<const engine::Sprite*, 2> wheelArrows{}; // jumping over a wheel still to open
        const engine::Layer* closeUp = nullptr;             // scale 0 closed, 1 open
        const engine::ScrollView* scroll = nullptr;         // the tyre's window in the close-up
        std::array<const engine::Sprite*, 2> holes{}, screws{}, creams{}, plugs{}, holeArrows{};
        std::array<const engine::ProgressTimer*, 2> waterBars{};
        std::array<const engine::Sprite*, 11> icons{}, hands{};
        std::array<const engine::Sprite*, 2> extras{}; // the water bowl and the plug tray
    };
    Face face() const;

protected:
    Values frameValues() const override;
    void buildContent() override;
    void levelTouchBegan(const engine::Touch& touch) override;
    void levelTouchMoved(const engine::Touch& touch) override;
    void levelTouchEnded(const engine::Touch& touch) override;

private:
    void createCar();
    void CreateTyreScroll();
    void ResetTyreLayer();
    void showIndicationOnBegin();
    void toolTouchEnd();

    // Touch flow (tyre_repair_flow.cpp).
    void pickUpTool(const engine::Touch& touch);
    void tapWheel(int n);
    void showCloseUpHint(int n);
    void lockScrollWhenDown();
    void finishWheel();

    // Tool steps (tyre_repair_tools.cpp).
    void useToolOnHoles();
    engine::Node* hitPointSprite(int tool, int k) const;
    bool holeNeedsTool(int tool, int k) const;
    engine::Vec2 hitPoint(int tool, int k) const;
    void pullScrew(int k, engine::Vec2 p);
    void pourWater(int k, engine::Vec2 p);
    void wipeWater(int k, engine::Vec2 p);
    void applyCream(int k, engine::Vec2 p);
    void putPlug(int k);
    void finishHole(int k, engine::Vec2 p);
    void completeScrew(int k);
    void completeWater(int k);
    void completeTowel(int k);
    void completeCream(int k);
    void completeFinish(int k);
    // Slides a node sideways by dx over the given time.
    static void slide(engine::Node* node, float dx, float seconds);
    engine::Vec2 centreInLevel(const engine::Node* node) const;

    engine::Layer* tyreLayer = nullptr;
    engine::ScrollView* tyreScroll = nullptr;
    engine::Layer* container = nullptr;
    engine::Sprite* carSprite = nullptr;
    std::array<engine::Sprite*, 2> wheelArrows{};
    std::array<engine::Sprite*, 2> holeArrows{};
    engine::Sprite* scrollFrame = nullptr;
    engine::Sprite* tyreSprite = nullptr;
    std::array<engine::Sprite*, 2> holeSprites{};
    std::array<engine::Sprite*, 2> screwSprites{};
    engine::Sprite* tubeCap = nullptr;
    engine::Sprite* tubeCream = nullptr;
    std::array<engine::Sprite*, 2> creamSprites{};
    std::array<engine::Sprite*, 2> plugSprites{};
    std::array<engine::Sprite*, 2> wheelSprites{};
    // The puncture drawn over each damaged wheel (the wheels' picture is whole) until it is mended.
    std::array<engine::Sprite*, 2> flatOverlays{};
    // Icons wait 1000 points left of their slots until their step slides them in.
    ToolPanel tools{{.flyBack = 0.2f, .iconDelay = 0.29f}};
    // The water bowl and the tray: panel pictures that are not tools.
    std::vector<engine::Ref<engine::Sprite>> panelExtras;
    std::array<engine::Vec2, 2> extraPositions{};
    std::array<engine::ProgressTimer*, 2> waterBars{};
    std::int32_t activeWheel = 1;
};

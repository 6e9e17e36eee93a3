#pragma once
// The car wash level: a dirty car washed with six tools in a fixed order — shower, soap brush,
// first towel, the automatic wash curtain, second towel and dryer.
#include <array>
#include <vector>

#include "engine/actions/action.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "toolkit/level_frame.h"
#include "toolkit/tool_panel.h"

class CarWashLevel2 : public LevelFrame {
public:
    static engine::Ref<engine::Scene> createScene();

    // What a test or the autoplay player reads of the level: its parts by what they are, never by
    // picture or z-order. Tools in the panel's order: shower, soap, towel, curtain, towel, dryer.
    struct Face {
        FrameFace frame;
        const engine::Sprite* car = nullptr;
        std::array<const engine::Sprite*, 2> tyres{};
        std::array<const engine::Sprite*, 4> dirt{}; // paling with the shower, the soap, the towel...
        const engine::Sprite* overlay = nullptr;     // the dirt over the whole car
        const engine::Sprite* foam = nullptr;
        // The 34 spots the tools treat: invisible while dry, then drops, bubbles, wiped (scale 0).
        std::vector<const engine::Sprite*> spots;
        const engine::ParticleSystem* soap = nullptr;
        std::array<const engine::Sprite*, 6> icons{}, hands{}, slotBacks{};
        const engine::Layer* panel = nullptr;
        const engine::Sprite* panelBack = nullptr;
    };
    Face face() const;

    // A water drop's endless drip over `seconds` each way, falling by `fall` in each half.
    static engine::Ref<engine::Action> dripForever(float seconds, float fall);
    // A soap bubble's endless pulse: swelling to 1.1 over `grow`, back to 1 over `shrink`.
    static engine::Ref<engine::Action> pulseForever(float grow, float shrink);

protected:
    Values frameValues() const override;
    void buildContent() override;
    void levelTouchBegan(const engine::Touch& touch) override;
    void levelTouchMoved(const engine::Touch& touch) override;
    void levelTouchEnded(const engine::Touch& touch) override;

private:
    void createAll();
    void createPanel();
    void toolTouchEnd();

    // Touch flow (car_wash_flow.cpp).
    void pickTool(const engine::Touch& touch);
    void stopToolSounds();
    void giveToolBack();
    bool holdsOnlyTreatedSpots() const;
    void resetSpotTags();
    void smallBurst();

    // The tools at work (car_wash_tools.cpp).
    void showerMoved();
    void wetSpot(engine::Sprite* spot, engine::Vec2 home, bool& pending);
    void showerComplete();
    void soapMoved();
    void soapComplete();
    void towelMoved();
    void towelComplete();
    void towelDone();
    void dryerMoved();
    void endOfLevel();

    // The automatic wash (car_wash_curtain.cpp).
    void runCurtainWash();
    void rinse();
    void curtainDone();

    engine::Sprite* carSprite = nullptr;
    std::array<engine::Sprite*, 2> tyreSprites{};
    std::array<engine::Sprite*, 4> dirtSpots{};
    engine::Sprite* dirtOverlay = nullptr;
    engine::Sprite* purpleFoam = nullptr;
    // The spot list keeps one reference on each sprite for the level's lifetime.
    std::vector<engine::Ref<engine::Sprite>> washSpots;
    std::array<engine::Vec2, 34> washSpotPositions{};
    engine::ParticleSystem* soapParticles = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* panelBack = nullptr; // also spaces the towel's rub sound
    std::array<engine::Vec2, 6> slotPositions{};
    std::array<engine::Sprite*, 6> slotBacks{};
    // The icons (panelTools) and the tools in the hand (useTools), and which one is held.
    ToolPanel tools{{.flyBack = 0.5f, .iconDelay = 0.49f}};
    engine::Sprite* curtainOverlay = nullptr;
    engine::Sprite* dryerUpper = nullptr;
    engine::Sprite* dryerLight = nullptr;
};

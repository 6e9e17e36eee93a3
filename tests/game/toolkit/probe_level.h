#pragma once
// A level built on the frame with no content of its own: it counts what reaches its hooks, so the
// frame's gating can be seen from outside.
#include <vector>

#include "engine/node/scene.h"
#include "toolkit/level_frame.h"
#include "toolkit/panel_hub.h"
#include "toolkit/popup_frame.h"

class ProbeLevel : public LevelFrame {
public:
    // The tyre level's values (setting button on the left, panel after the event) by default.
    static Values tyreLike();
    // Body repair's values: setting button on the right.
    static Values bodyLike();
    static engine::Ref<engine::Scene> createScene(const Values& values);

    void showNextButton();
    // The frame's members as a level sees them.
    setting_panel* panel() const { return controlPanel; }
    float wide() const { return wideOffset; }
    LoopSound& loop() { return loopSound; }

    int began = 0;
    int moved = 0;
    int ended = 0;
    int keys = 0;

protected:
    Values frameValues() const override;
    void buildContent() override;
    void levelTouchBegan(const engine::Touch& touch) override;
    void levelTouchMoved(const engine::Touch& touch) override;
    void levelTouchEnded(const engine::Touch& touch) override;
    void levelKeyReleased(engine::KeyCode key) override;
};

// A level that popups hand their steps back to; it notes every step it is given.
class ProbeHub : public ProbeLevel, public PanelHub {
public:
    static engine::Ref<engine::Scene> createScene(const Values& values);
    void setPanel(int step) override { steps.push_back(step); }

    std::vector<int> steps;
};

// A popup on the frame the engine level's popups share; counts the touches it hears.
class ProbePopup : public PopupFrame {
public:
    static engine::Ref<ProbePopup> create();
    engine::LayerColor* shade() const { return dimmer; }
    engine::Sprite* card() const { return popupCard; }
    void hold(float seconds) { holdTouches(seconds); }
    void close(int nextStep, float dimmerFade, float cardDelay) {
        closePopup(nextStep, dimmerFade, cardDelay);
    }

    int began = 0;
    int ended = 0;

protected:
    void buildContent() override {}
    void popupTouchBegan(const engine::Touch& touch) override;
    void popupTouchEnded(const engine::Touch& touch) override;
};

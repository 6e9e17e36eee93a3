#pragma once
// The frame every level scene is built on: analytics event, control panel, wide-screen layout,
// background, setting and next buttons, listeners registered 2.0 s after creation, the frame part
// of touch began, the back key, and the way out of the level.
#include <string>

#include "engine/events/listeners.h"
#include "engine/node/layer.h"
#include "engine/node/sprite.h"
#include "toolkit/loop_sound.h"
#include "toolkit/screen_listeners.h"

class setting_panel;

class LevelFrame : public engine::Layer {
public:
    // The per-level values of the frame.
    struct Values {
        std::string event;      // analytics event and item name
        std::string itemId;     // "LId1" ...
        int level = 0;          // whichLevel
        std::string background; // z-order 0, window centre
        bool blackBg = false;   // a second centred "BlackBg.png"
        bool settingOnLeft = false;
        bool nextParked = false; // the makeover level parks its next button
        bool nextGoesToLevelSelect = false;
        bool panelBeforeAnalytics = true; // the tyre level attaches it right after the event
    };

    bool init() override;
    // Leaving the stage (the scene replaced) silences the level's loop.
    void onExit() override;

    // What every level shows of its frame to a test or the autoplay player: the setting button and
    // the next button (parked, at scale 0, unless the level shows it).
    struct FrameFace {
        const engine::Sprite* background = nullptr; // runs a step's finishing delay in some levels
        const engine::Sprite* setting = nullptr;
        const engine::Sprite* next = nullptr;
    };
    FrameFace frameFace() const { return {background, settingButton, nextButton}; }

    void EnableTouch();
    void HoldTouchOFF(float seconds);

protected:
    virtual Values frameValues() const = 0;
    // Values with the level's identity (event, item id, index) from its row of the level table,
    // found by the level's class; a level fills in the rest.
    Values valuesFromTable() const;
    // The level's own content, built between the backgrounds and the top buttons.
    virtual void buildContent() = 0;

    // The level's own part of each handler, after the frame's; touchPoint already holds the touch
    // in the layer's space. Began is not called while the setting button locks the level;
    // cancelled touches arrive as ended.
    virtual void levelTouchBegan(const engine::Touch& /*touch*/) {}
    virtual void levelTouchMoved(const engine::Touch& /*touch*/) {}
    virtual void levelTouchEnded(const engine::Touch& /*touch*/) {}
    virtual void levelKeyReleased(engine::KeyCode /*key*/) {}

    // Converts a touch into the layer's space and stores it as the touch point.
    engine::Vec2 storeTouchPoint(const engine::Touch& touch);
    // The job is done: level select shows a star on its tile from now on.
    void jobFinished();

    setting_panel* controlPanel = nullptr;
    float wideOffset = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* settingButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    ScreenListeners listeners;
    engine::Vec2 touchPoint;
    // The looping effect of the tool in the hand.
    LoopSound loopSound;

private:
    void registerTouch();
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    void attachControlPanel();
    void openExitDialog();
    void goNext();

    Values levelValues;
};

/*
 * Builds what the levels share and passes input on to them. init copies frameValues into
 * levelValues once, and the panel, layout, buttons and way out all draw on that copy. The
 * listeners come from a timer two seconds later; from then on each touch handler updates
 * touchPoint, does the frame's part and calls the level's hook. The setting button's opacity
 * doubles as the lock on new touches: 255 is open, and 254 looks the same but is locked.
 */
#include "toolkit/level_frame.h"

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "toolkit/finished_jobs.h"
#include "toolkit/level_table.h"
#include "toolkit/loading_screen.h"
#include "toolkit/scene_helpers.h"
#include "toolkit/setting_panel.h"

using namespace engine::actions;

bool LevelFrame::init() {
    if (!Layer::init())
        return false;
    levelValues = frameValues();

    // The flag only moves the panel to one side of the analytics call; exactly one of the two
    // branches attaches it.
    if (levelValues.panelBeforeAnalytics)
        attachControlPanel();
    logScreenEvent(levelValues.event, levelValues.itemId);
    if (!levelValues.panelBeforeAnalytics)
        attachControlPanel();

    const engine::Size win = winSize();
    wideOffset = applyWideScreenLayout(this);
    AddBlackPartAtBottom(this);
    whichLevel = levelValues.level;

    background = createSprite(this, levelValues.background, winCenter(), 0, 1.0f, 1.0f);
    if (levelValues.blackBg)
        createSprite(this, "BlackBg.png", winCenter(), 0, 1.0f, 1.0f);

    // Runs before the two top buttons are made, so settingButton and nextButton are still null
    // inside it; wideOffset, whichLevel and background have already been assigned.
    buildContent();

    // The offset pushes the buttons outwards in layer space: with 130 the left position is x = 70
    // - 130 = -60, with 0 it stays at 70.
    const engine::Vec2 settingAt = levelValues.settingOnLeft
                                       ? engine::Vec2{70 - wideOffset, win.height - 60}
                                       : engine::Vec2{win.width - 70 + wideOffset, win.height - 60};
    settingButton = createSprite(this, "setting_Menu.png", settingAt, 100, 1.0f, 1.0f);

    // The tyre level (the one with its setting button on the left) keeps its next button higher.
    engine::Vec2 nextAt{win.width - 60 + wideOffset,
                        win.height - (levelValues.settingOnLeft ? 50.0f : 150.0f)};
    if (levelValues.nextParked)
        nextAt = kParkingPoint;
    nextButton = createSprite(this, "setting_next.png", nextAt, 100, 1.0f, 1.0f);
    if (nextButton)
        nextButton->setScale(0);

    scheduleOnce([this] { registerTouch(); }, 2.0f, "registerTouch");
    return true;
}

// A class without a row gets the default values: empty event and item id, and level 0, which is
// also the first level's index.
LevelFrame::Values LevelFrame::valuesFromTable() const {
    Values values;
    const LevelRow* row = levelNamed(className());
    if (!row) {
        engine::log("LevelFrame: %s has no row in the level table", className().c_str());
        return values;
    }
    values.event = row->event;
    values.itemId = row->itemId;
    values.level = row->index;
    return values;
}

void LevelFrame::onExit() {
    // Leaving mid-step (back key, then "Yes") skips the completion that would stop the loop.
    loopSound.stop();
    Layer::onExit();
}

void LevelFrame::attachControlPanel() {
    engine::Ref<setting_panel> panel = setting_panel::create();
    if (!panel)
        return;
    addChild(panel, 50);
    // Far above the window, so the attached panel stays out of sight until something moves it.
    panel->setPositionY(1000000);
    controlPanel = panel.get();
}

void LevelFrame::registerTouch() {
    listeners.listen(this, {.began = [this](const engine::Touch& t) { return onTouchBegan(t); },
                            .moved = [this](const engine::Touch& t) { onTouchMoved(t); },
                            .ended = [this](const engine::Touch& t) { onTouchEnded(t); },
                            .keyReleased = [this](engine::KeyCode key) { onKeyReleased(key); }});
    // This switches the dispatcher as a whole, a wider switch than the listener's own, which
    // HoldTouchOFF and EnableTouch use.
    engine::Director::instance().eventDispatcher().setEnabled(true);
}

void LevelFrame::EnableTouch() {
    if (listeners.touch)
        listeners.touch->setEnabled(true);
}

void LevelFrame::HoldTouchOFF(float seconds) {
    if (listeners.touch)
        listeners.touch->setEnabled(false);
    // Dropping the pending timer lets the latest hold decide: a hold of 3 s followed one second
    // later by a hold of 0.5 s gives touch back at 1.5 s, not at 3 s.
    unschedule("EnableTouch");
    scheduleOnce([this] { EnableTouch(); }, seconds, "EnableTouch");
}

engine::Vec2 LevelFrame::storeTouchPoint(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    return touchPoint;
}

// Takes the index kept since init rather than the global whichLevel. Repeated calls are harmless,
// since markJobFinished returns early once the bit is set.
void LevelFrame::jobFinished() {
    markJobFinished(levelValues.level);
}

// Claims the touch even while locked, so its moves and end can reach the level without a
// levelTouchBegan before them.
bool LevelFrame::onTouchBegan(const engine::Touch& touch) {
    storeTouchPoint(touch);
    // The setting button below full opacity locks the level against new touches.
    if (!settingButton || settingButton->opacity() != 255)
        return true;

    if (settingButton->boundingBox().contains(touchPoint)) {
        TapButton();
        // Locks at once, so a second tap during the 0.4 s bounce starts nothing; openExitDialog
        // then starts the fade that leads back to 255.
        settingButton->setOpacity(254);
        settingButton->runAction(
            sequence({scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f), call([this] { openExitDialog(); })}));
    } else if (nextButton && nextButton->boundingBox().contains(touchPoint)) {
        TapButton();
        // No fade follows on this path, so the lock stays on until goNext replaces the scene.
        settingButton->setOpacity(254);
        nextButton->runAction(
            sequence({scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f), call([this] { goNext(); })}));
    }
    // The tap that has just hit a button is passed on as well; a level that must ignore it has to
    // check for itself.
    levelTouchBegan(touch);
    return true;
}

void LevelFrame::onTouchMoved(const engine::Touch& touch) {
    storeTouchPoint(touch);
    levelTouchMoved(touch);
}

void LevelFrame::onTouchEnded(const engine::Touch& touch) {
    storeTouchPoint(touch);
    levelTouchEnded(touch);
}

void LevelFrame::onKeyReleased(engine::KeyCode key) {
    // The dialog itself comes from the control panel, which hears the same key.
    if (key == engine::KeyCode::Back && settingButton && settingButton->opacity() == 255) {
        settingButton->setOpacity(254);
        settingButton->runAction(fadeIn(1.0f));
    }
    // Called for every key, and also while the setting button locks out new touches.
    levelKeyReleased(key);
}

void LevelFrame::openExitDialog() {
    settingButton->runAction(fadeIn(1.0f));
    if (controlPanel)
        controlPanel->levelAction();
}

// whichLevel is read when the bounce ends, not at init, so its value at that moment picks the
// level: 3 gives scene number 4, the row of index 3.
void LevelFrame::goNext() {
    const int target =
        levelValues.nextGoesToLevelSelect ? kLevelSelectSceneNumber : sceneNumberOf(whichLevel);
    engine::Director::instance().replaceScene(
        LoadingScreen::createScene(target, !levelValues.nextGoesToLevelSelect));
}

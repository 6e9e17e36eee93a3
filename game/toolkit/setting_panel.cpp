/*
 * Puts a question in front of leaving a level. The back key, heard from two seconds after init,
 * and levelAction both hide the banner ad and call showExitDialog. The answer comes back through
 * onNativeAlertDismissed, which hands exitDialog the change to level select as a callback.
 */
#include "toolkit/setting_panel.h"

#include "app/globals.h"
#include "bridge/ad_network.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "toolkit/level_table.h"
#include "toolkit/loading_screen.h"
#include "toolkit/scene_helpers.h"

engine::Ref<engine::Scene> setting_panel::createScene() {
    return sceneHolding(create());
}

engine::Ref<setting_panel> setting_panel::create() {
    return engine::makeRef<setting_panel>();
}

bool setting_panel::init() {
    if (!Layer::init())
        return false;
    // A level never starts with event delivery off (the title screen may have left it so).
    engine::Director::instance().eventDispatcher().setEnabled(true);
    scheduleOnce([this] { KeyBackOn(); }, 2.0f, "KeyBackOn");
    return true;
}

void setting_panel::KeyBackOn() {
    // One listener per layer: a second call would otherwise register another, and a single key
    // press would be handled twice.
    if (keyListener)
        return;
    keyListener = engine::KeyboardListener::create();
    keyListener->onReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    engine::Director::instance().eventDispatcher().addListener(keyListener, this);
}

void setting_panel::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back)
        return;
    // Further back presses are dropped while the popup is marked visible, so the question is not
    // asked again on top of itself.
    if (isExitPopupVisible)
        return;
    AdNetwork::getInstance()->hideAdMobBannerAd();
    showExitDialog();
}

void setting_panel::levelAction() {
    engine::Director::instance().audio().stopAllEffects(); // the music goes on
    AdNetwork::getInstance()->hideAdMobBannerAd();
    showExitDialog();
}

void setting_panel::showExitDialog() {
    exitDialog.ask([this](int tag, ButtonType button) { onNativeAlertDismissed(tag, button); });
}

void setting_panel::onNativeAlertDismissed(int /*tag*/, ButtonType button) {
    exitDialog.settle(button, [] {
        engine::Director::instance().replaceScene(LoadingScreen::createScene(kLevelSelectSceneNumber, true));
    });
}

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
    if (keyListener)
        return;
    keyListener = engine::KeyboardListener::create();
    keyListener->onReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    engine::Director::instance().eventDispatcher().addListener(keyListener, this);
}

void setting_panel::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back)
        return;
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
    // The host may answer after this panel's level is gone: the token tells the callback so.
    std::weak_ptr<bool> token = alive;
    NativeAlert::showWithCallback("Glimmoto", "Are You Sure Do you Want To Exit ?", "No", "Yes", "", 100,
                                  [this, token](int tag, ButtonType button) {
                                      if (token.expired()) {
                                          engine::log("setting_panel: answer %d for a level that is gone",
                                                      button);
                                          return;
                                      }
                                      onNativeAlertDismissed(tag, button);
                                  });
}

void setting_panel::onNativeAlertDismissed(int /*tag*/, ButtonType button) {
    if (leaving)
        return; // a second "Yes" or a late "No" after the way out was taken
    if (button == ButtonTypeReturn) {
        AdNetwork::getInstance()->showAdMobBannerAd();
        isExitPopupVisible = false;
        leaving = true;
        engine::Director::instance().replaceScene(LoadingScreen::createScene(kLevelSelectSceneNumber, true));
    } else if (button == ButtonTypeCancel) {
        AdNetwork::getInstance()->showAdMobBannerAd();
        isExitPopupVisible = false;
    }
}

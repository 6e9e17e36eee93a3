#pragma once
#include <functional>
#include <memory>
#include <string>

#include "bridge/native_alert.h"
#include "engine/events/listeners.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "toolkit/exit_dialog.h"
#include "toolkit/screen_listeners.h"

// The title screen: an animated title, a car that drives in, play, more apps, share and sound.
class MainScreen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<MainScreen> create();
    bool init() override;

    void Call_ShareOption();

    // The store listing the more-apps button opens unless the host's configuration says otherwise.
    static constexpr const char* kMoreAppsUrl = "https://glimmoto.example/more-apps";

private:
    void setTouchRegister();
    void EnableTouch();
    void HoldTouchOFF(float seconds);
    void ParticlePos();
    // Saves the title screen as HomeScreen.png; false when the file could not be written whole.
    bool capture_photo();
    void onNativeAlertDismissed(int tag, ButtonType button);
    // Only web addresses are handed to the browser.
    static bool isWebAddress(const std::string& url);
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    void buildTitle();
    void buildButtons();
    void openMoreApps();
    void toggleSound();
    void wobble(engine::Node* button);
    // The delayed scene changes run on the background.
    void later(float seconds, std::function<void()> fn);

    engine::Vec2 touchPoint;
    float wideOffset = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* shareButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    ScreenListeners listeners;
    ExitDialog exitDialog{"MainScreen", "a title screen"};
};

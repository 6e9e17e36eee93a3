#pragma once
#include "bridge/native_alert.h"
#include "engine/events/listeners.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "toolkit/exit_dialog.h"

// The exit guard of every level: the back key and the setting button ask, in a native dialog,
// whether to leave; "Yes" goes back to level select through the loading scene.
class setting_panel : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<setting_panel> create();
    bool init() override;

    void levelAction();

private:
    void KeyBackOn();
    void onNativeAlertDismissed(int tag, ButtonType button);
    void onKeyReleased(engine::KeyCode key);
    void showExitDialog();
    engine::Ref<engine::KeyboardListener> keyListener;
    ExitDialog exitDialog{"setting_panel", "a level"};
};

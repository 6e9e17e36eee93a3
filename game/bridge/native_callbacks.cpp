// What the hosts call into the game: the start-up hook, the application hooks, the host
// activity's native callbacks and the reset between runs.
#include "bridge/native_callbacks.h"

#include <cmath>

#include "app/app_holder.h"
#include "app/globals.h"
#include "bridge/bridge_class.h"
#include "bridge/native_alert.h"
#include "bridge/native_bridge.h"
#include "bridge/settings_keys.h"
#include "engine/base/log.h"

namespace native {

void startup() {
    engine::androidLog("main", "native start-up: creating GameApp");
    replaceGameApp();
}

bool didFinishLaunching() {
    GameApp* app = currentGameApp();
    if (!app)
        return false;
    app->initGLContextAttrs();
    return app->applicationDidFinishLaunching();
}

void didEnterBackground() {
    if (GameApp* app = currentGameApp())
        app->applicationDidEnterBackground();
}

void willEnterForeground() {
    if (GameApp* app = currentGameApp())
        app->applicationWillEnterForeground();
}

void callSetAppType() {}

void callScaleMyView(float ratio) {
    // The share of the height left beside a banner: a tenth of the screen at the least, never
    // more than all of it. Anything else is a broken host, and a huge scale stalls every frame.
    if (!(ratio >= 0.1f && ratio <= 1.0f)) {
        engine::log("callScaleMyView ignored: ratio %g is not between 0.1 and 1", static_cast<double>(ratio));
        return;
    }
    NativeBridge::SetUserDefaultBool(settings_keys::kIsAdLoaded.name, true);
    NativeBridge::SetUserDefaultFloat(settings_keys::kAdScaleRatio.name, ratio);
    BridgeClass::scaleMyView();
}

void callCheckFullScreenAdStatus() {
    NativeBridge::SetUserDefaultBool(settings_keys::kFullScreenAdStatus.name, true);
}

void callSetRewardedVideoClosed(bool closed) {
    if (closed)
        NativeBridge::SetUserDefaultBool(settings_keys::kIsVideoClosed.name, true);
}

void callSetRewardedVideoCompleted(bool completed) {
    if (completed)
        NativeBridge::SetUserDefaultBool(settings_keys::kIsVideoCompleted.name, true);
}

// The back key reaches the game through the engine's key events instead.
void callBackOnKeyBack() {}

void alertDidDismiss(const std::string& alertId, int button) {
    NativeAlert::alertDidDismiss(alertId, button);
}

void resetProcessState() {
    resetGlobals();
    // Dialogs of the last run can never be answered now.
    NativeAlert::clearPending();
}

const char* activityClassPath() {
    return AppActivityClassName;
}
const char* alertClassPath() {
    return AlertHelperClassName;
}

} // namespace native

/*
 * Asks the ad kit for banner, full-screen and rewarded ads and reacts to its callbacks. A banner
 * that is ready is shown at once; otherwise the request is remembered in bannerHidden and finished
 * when the load callback arrives. Showing a banner also shrinks the scene through NativeBridge.
 * Full-screen ads mute the game while they are up, and a rewarded video's result travels from
 * reward to the dismissal callback in Reward_Success.
 */
#include "bridge/ad_network.h"

#include <cmath>
#include <new>

#include "app/globals.h"
#include "bridge/bridge_class.h"
#include "bridge/native_bridge.h"
#include "bridge/settings_keys.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"

AdNetwork* AdNetwork::getInstance() {
    // Lives to the end of the process: one reference that is never released.
    static AdNetwork* instance = [] {
        auto* network = new (std::nothrow) AdNetwork();
        if (network) {
            network->retain();
            network->init();
        }
        return network;
    }();
    return instance;
}

void AdNetwork::initAdkit() {
    platform::ads().init();
    platform::analytics().init();
}

void AdNetwork::loadAdkit() {
    auto& kit = platform::ads();
    // The listener is set before the first cache request, so that no answer to those requests can
    // arrive with nobody listening.
    kit.setListener(this);
    kit.setAnalyticsCollectionEnabled(true);
    kit.cache("gameover");
    kit.cache("home");
    showAdMobBannerAd();
}

void AdNetwork::showAdMobBannerAd() {
    auto& kit = platform::ads();
    if (!kit.isAvailable("home")) {
        // Shown by adViewDidReceiveAd once it has loaded.
        bannerHidden = true;
        kit.cache("home");
        return;
    }
    showBanner();
}

void AdNetwork::showBanner() {
    platform::ads().show("home");
    bannerHidden = false;
    applyBannerScale();
}

void AdNetwork::hideAdMobBannerAd() {
    auto& kit = platform::ads();
    if (!kit.isAvailable("home"))
        return;
    bannerHidden = true;
    // The stored scale must be back at 1.0 before resetGameAdsScale, which reads it to animate the
    // scene to full height.
    NativeBridge::SetUserDefaultFloat(settings_keys::kAdScale.name, 1.0f);
    kit.hide("home");
    NativeBridge::getInstance()->resetGameAdsScale();
}

// Unlike the banner, a full-screen ad that is not ready is simply dropped: nothing is remembered
// or requested here.
void AdNetwork::showAdMobFullAd() {
    auto& kit = platform::ads();
    if (kit.isAvailable("gameover"))
        kit.show("gameover");
}

void AdNetwork::exitGame() {
    BridgeClass::callStatic(AppActivityClassName, "GameClose", "()V");
}

void AdNetwork::applyBannerScale() {
    const int height = platform::ads().bannerHeightInPixels("");
    // The share of the window left above the banner: 100 px on a 1000 px window gives 0.9. A
    // window height of 0 gives an infinity or NaN, which the next check keeps out of the settings
    // and the scene.
    const float scale = 1.0f - static_cast<float>(height) / CurscreenSize.height;
    if (!std::isfinite(scale)) {
        engine::log("banner scale skipped: banner %d px on a window %f px high", height,
                    static_cast<double>(CurscreenSize.height));
        return;
    }
    NativeBridge::getInstance()->GameAdsScaleSet(scale, 1);
}

void AdNetwork::adViewDidReceiveAd(const std::string& name) {
    if (name != "home" || !bannerHidden)
        return;
    showBanner();
}

void AdNetwork::adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& /*message*/) {
    if (name == "home" && bannerHidden)
        bannerHidden = false;
}

void AdNetwork::adViewWillPresentScreen(const std::string& name) {
    if (name == "gameover")
        NativeBridge::getInstance()->SoundOff();
}

void AdNetwork::adViewWillDismissScreen(const std::string& name) {
    if (name == "rewarded")
        platform::ads().cache("rewarded");
}

void AdNetwork::adViewDidDismissScreen(const std::string& name) {
    if (name == "gameover") {
        NativeBridge::getInstance()->SoundOn();
        return;
    }
    if (name != "rewarded")
        return;
    // Read and cleared together, so one video's reward cannot count for the next. The stored
    // result is overwritten with false when a video closes unrewarded.
    const bool rewarded = Reward_Success;
    Reward_Success = false;
    NativeBridge::SetUserDefaultBool(settings_keys::kIsVideoComplated.name, rewarded);
    // A reward already asked for the next video.
    if (!rewarded)
        platform::ads().cache("rewarded");
}

void AdNetwork::adViewWillLeaveApplication(const std::string& /*name*/) {}

void AdNetwork::reward(const std::string& name, const std::string& /*currency*/, double /*amount*/) {
    if (name != "rewarded")
        return;
    Reward_Success = true;
    platform::ads().cache("rewarded");
}

#pragma once
// An ad kit a script drives: nothing is available until the script loads it, the banner height
// is what the script says, and a shown placement stays shown until the script dismisses it.
// It traces nothing itself; a TracedAdKit over it writes the game's calls to the trace.
#include <set>
#include <string>

#include "engine/platform/ad_kit.h"

namespace common {

class ScriptedAdKit : public platform::AdKit {
public:
    // --- the kit as the game calls it ----------------------------------------------------------
    void init() override {}
    void setListener(platform::AdKitListener* listener) override { listener_ = listener; }
    void setAnalyticsCollectionEnabled(bool) override {}
    void cache(const std::string&) override {}
    bool isAvailable(const std::string& name) override { return available(name); }
    void show(const std::string& name) override { shown_.insert(name); }
    void hide(const std::string& name) override { shown_.erase(name); }
    int bannerHeightInPixels(const std::string&) override { return bannerHeight_; }

    // --- the script's side: what the ad network does -------------------------------------------
    void load(const std::string& name); // available + adViewDidReceiveAd
    void fail(const std::string& name, const std::string& message);
    void present(const std::string& name);     // adViewWillPresentScreen
    void willDismiss(const std::string& name); // adViewWillDismissScreen
    void dismiss(const std::string& name);     // adViewDidDismissScreen, no longer shown
    void reward(const std::string& name, const std::string& currency, double amount);
    void leave(const std::string& name); // adViewWillLeaveApplication
    void setBannerHeight(int pixels) { bannerHeight_ = pixels; }
    // What the kit answers when asked whether name is available, the listener told nothing (a
    // recording's way of saying what the recorded kit answered).
    void setAvailable(const std::string& name, bool yes);

    // --- what a test can look at ---------------------------------------------------------------
    bool available(const std::string& name) const { return available_.count(name) > 0; }
    bool shown(const std::string& name) const { return shown_.count(name) > 0; }
    bool hasListener() const { return listener_ != nullptr; }
    int bannerHeight() const { return bannerHeight_; }

private:
    platform::AdKitListener* listener_ = nullptr;
    std::set<std::string> available_;
    std::set<std::string> shown_;
    int bannerHeight_ = 0;
};

} // namespace common

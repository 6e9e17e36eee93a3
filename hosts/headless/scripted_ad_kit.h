#pragma once
// An ad kit the script drives: nothing is available until the script loads it, the banner height
// is what the script says, and a shown placement stays shown until the script dismisses it.
#include <functional>
#include <set>
#include <string>

#include "engine/platform/ad_kit.h"
#include "hosts/common/json_line.h"

namespace headless {

class ScriptedAdKit : public platform::AdKit {
public:
    using Tracer = std::function<void(const common::JsonLine&)>;
    explicit ScriptedAdKit(Tracer tracer) : trace_(std::move(tracer)) {}

    // --- the kit as the game calls it (each call traced) ---------------------------------------
    void init() override;
    void setListener(platform::AdKitListener* listener) override;
    void setAnalyticsCollectionEnabled(bool enabled) override;
    void cache(const std::string& name) override;
    bool isAvailable(const std::string& name) override;
    void show(const std::string& name) override;
    void hide(const std::string& name) override;
    int bannerHeightInPixels(const std::string& name) override;

    // --- the script's side: what the ad network does -------------------------------------------
    void load(const std::string& name); // available + adViewDidReceiveAd
    void fail(const std::string& name, const std::string& message);
    void present(const std::string& name);     // adViewWillPresentScreen
    void willDismiss(const std::string& name); // adViewWillDismissScreen
    void dismiss(const std::string& name);     // adViewDidDismissScreen, no longer shown
    void reward(const std::string& name, const std::string& currency, double amount);
    void leave(const std::string& name); // adViewWillLeaveApplication
    void setBannerHeight(int pixels) { bannerHeight_ = pixels; }

    // --- what a test can look at (not traced) --------------------------------------------------
    bool available(const std::string& name) const { return available_.count(name) > 0; }
    bool shown(const std::string& name) const { return shown_.count(name) > 0; }
    bool hasListener() const { return listener_ != nullptr; }
    int bannerHeight() const { return bannerHeight_; }

private:
    void traceOp(const char* op, const std::string& name);

    Tracer trace_;
    platform::AdKitListener* listener_ = nullptr;
    std::set<std::string> available_;
    std::set<std::string> shown_;
    int bannerHeight_ = 0;
};

} // namespace headless

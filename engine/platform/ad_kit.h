#pragma once
// The ad kit as the game sees it: placements by name, a banner height and listener callbacks.
// The kit delivers every callback on the engine's main thread.
#include <string>

namespace platform {

class AdKitListener {
public:
    virtual ~AdKitListener() = default;
    virtual void adViewDidReceiveAd(const std::string& name) = 0;
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) = 0;
    virtual void adViewWillPresentScreen(const std::string& name) = 0;
    virtual void adViewWillDismissScreen(const std::string& name) = 0;
    virtual void adViewDidDismissScreen(const std::string& name) = 0;
    virtual void adViewWillLeaveApplication(const std::string& name) = 0;
    virtual void reward(const std::string& name, const std::string& currency, double amount) = 0;
};

class AdKit {
public:
    virtual ~AdKit() = default;
    virtual void init() = 0;
    virtual void setListener(AdKitListener* listener) = 0;
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void cache(const std::string& name) = 0;
    virtual bool isAvailable(const std::string& name) = 0;
    virtual void show(const std::string& name) = 0;
    virtual void hide(const std::string& name) = 0;
    // Current banner height in pixels; the empty name asks for the banner on screen.
    virtual int bannerHeightInPixels(const std::string& name) = 0;
};

} // namespace platform

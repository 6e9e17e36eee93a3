#pragma once
#include <string>

#include "engine/node/layer.h"
#include "engine/platform/ad_kit.h"

// The one place the game talks to the ad kit.
class AdNetwork : public engine::Layer, public platform::AdKitListener {
public:
    static AdNetwork* getInstance();

    void initAdkit();
    void loadAdkit();
    void showAdMobBannerAd();
    void hideAdMobBannerAd();
    void showAdMobFullAd();
    void exitGame();

    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;

private:
    // Shows the loaded banner and shrinks the scene above it.
    void showBanner();
    void applyBannerScale();
    // True while a banner waits for its load or after it was hidden; adViewDidReceiveAd shows a
    // loaded banner only in this state.
    bool bannerHidden = false;
};

#pragma once
// An ad network that never has an ad to give: every request is answered, a moment later, with
// the network's "no fill", as a phone without ads for this player hears it. Nothing is ever
// available and nothing is drawn, so the game takes its own way for ads that never load.
#include <string>
#include <vector>

#include "hosts/desktop/host_ad_kit.h"

namespace desktop {

class NoFillAdKit : public HostAdKit {
public:
    // How long the network takes to say it has nothing.
    static constexpr double kAnswerSeconds = 0.5;
    static constexpr const char* kNoFill = "No fill: no ad to show";

    void init() override {}
    void setListener(platform::AdKitListener* listener) override { listener_ = listener; }
    void setAnalyticsCollectionEnabled(bool) override {}
    void cache(const std::string& name) override;
    bool isAvailable(const std::string&) override { return false; }
    void show(const std::string& name) override;
    void hide(const std::string&) override {}
    int bannerHeightInPixels(const std::string&) override { return 0; }

    void tick(double dt) override;

private:
    struct Request {
        std::string name;
        double left = 0;
    };
    std::vector<Request> requests_; // asked for and not yet answered, one a name
    platform::AdKitListener* listener_ = nullptr;
};

} // namespace desktop

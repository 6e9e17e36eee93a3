#pragma once
// An ad kit that shows pretend ads in the window: the "home" banner as a bar at the bottom,
// "gameover" and "rewarded" full-window with a close button. Loads take a little while, as on a
// phone, and every listener callback is delivered from tick(), on the main loop. Started with
// --pretend-ads, to try the game's ad paths.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hosts/desktop/host_ad_kit.h"

namespace desktop {

class SimulatedAdKit : public HostAdKit {
public:
    enum class Kind { Banner, Interstitial, Rewarded };
    enum class State { Idle, Loading, Ready, Showing };

    SimulatedAdKit();

    // --- platform::AdKit ----------------------------------------------------------------------
    void init() override {}
    void setListener(platform::AdKitListener* listener) override { listener_ = listener; }
    void setAnalyticsCollectionEnabled(bool) override {}
    void cache(const std::string& name) override;
    bool isAvailable(const std::string& name) override;
    void show(const std::string& name) override;
    void hide(const std::string& name) override;
    int bannerHeightInPixels(const std::string& name) override;

    // --- the host ------------------------------------------------------------------------------
    // Advances loads and countdowns by dt seconds, then delivers the callbacks due.
    void tick(double dt) override;
    void setWindowPixels(engine::Size pixels) override { window_ = pixels; }
    void setAutoClose(bool on) override { autoClose_ = on; }
    void setShownHook(std::function<void(const std::string& name)> hook) override {
        shown_ = std::move(hook);
    }
    bool covering() const override;
    void mouseDown(engine::Vec2 pixels) override;
    void mouseUp(engine::Vec2 pixels) override;
    void escape() override;
    void draw(OverlayPainter& painter, engine::DrawList& out) override;

    State state(const std::string& name) const;
    bool bannerVisible() const { return bannerVisible_; }
    engine::Rect closeButton() const;

    // Laid out for 1024 × 768 and scaled with the window.
    static constexpr float kBannerHeight = 50;
    static constexpr double kRewardSeconds = 5;

private:
    struct Placement {
        Kind kind = Kind::Banner;
        double loadSeconds = 1;
        State state = State::Idle;
        double clock = 0; // time left loading, or time shown
        bool rewarded = false;
    };
    using Placements = std::map<std::string, Placement>;
    // A full-window ad on screen.
    static bool covers(const Placement& p) { return p.kind != Kind::Banner && p.state == State::Showing; }
    Placement* find(const std::string& name);
    // The full-window ad on screen (name and placement), if one is.
    const Placements::value_type* showing() const;
    void close(const std::string& name);
    void post(std::function<void(platform::AdKitListener&)> call);

    Placements placements_;
    std::vector<std::function<void(platform::AdKitListener&)>> pending_;
    platform::AdKitListener* listener_ = nullptr;
    std::function<void(const std::string& name)> shown_;
    engine::Size window_{1024, 768};
    bool bannerVisible_ = false;
    bool autoClose_ = false;
    bool closePressed_ = false;
};

} // namespace desktop

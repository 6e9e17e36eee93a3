#pragma once
// An ad kit that shows pretend ads in the window: the "home" banner as a bar at the bottom,
// "gameover" and "rewarded" full-window with a close button. Loads take a little while, as on a
// phone, and every listener callback is delivered from tick(), on the main loop.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/platform/ad_kit.h"
#include "engine/render/draw_list.h"

namespace desktop {

class OverlayPainter;

class SimulatedAdKit : public platform::AdKit {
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
    void tick(double dt);
    void setWindowPixels(engine::Size pixels) { window_ = pixels; }
    // Full-window ads close themselves (the autoplay bot cannot see them).
    void setAutoClose(bool on) { autoClose_ = on; }
    // A full-window ad covers the game: it takes the mouse and the keys.
    bool covering() const;
    void mouseDown(engine::Vec2 pixels);
    void mouseUp(engine::Vec2 pixels);
    // Escape on a full-window ad closes it, as the phone's back key does.
    void escape();
    void draw(OverlayPainter& painter, engine::DrawList& out);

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
    engine::Size window_{1024, 768};
    bool bannerVisible_ = false;
    bool autoClose_ = false;
    bool closePressed_ = false;
};

} // namespace desktop

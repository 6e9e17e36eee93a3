/*
 * Moves each placement through Idle, Loading, Ready and Showing: cache and show do it on request,
 * tick does it as time passes. Listener calls are queued as closures while states change and run
 * at the end of a tick, whereas the shown hook is called straight from show. One full-window ad at
 * most is up at a time and it hides the banner, whose visibility is a flag of its own beside the
 * placement's state.
 */
#include "hosts/desktop/simulated_ad_kit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "hosts/desktop/overlay_painter.h"

namespace desktop {

SimulatedAdKit::SimulatedAdKit() {
    placements_["home"] = {Kind::Banner, 1.0};
    placements_["gameover"] = {Kind::Interstitial, 3.0};
    placements_["rewarded"] = {Kind::Rewarded, 4.0};
}

SimulatedAdKit::Placement* SimulatedAdKit::find(const std::string& name) {
    auto it = placements_.find(name);
    if (it == placements_.end()) {
        engine::log("ads: no placement named '%s'", name.c_str());
        return nullptr;
    }
    return &it->second;
}

SimulatedAdKit::State SimulatedAdKit::state(const std::string& name) const {
    auto it = placements_.find(name);
    return it == placements_.end() ? State::Idle : it->second.state;
}

// The first match is the only one, because show refuses a full-window ad while another covers the
// window.
const SimulatedAdKit::Placements::value_type* SimulatedAdKit::showing() const {
    for (const auto& entry : placements_)
        if (covers(entry.second))
            return &entry;
    return nullptr;
}

bool SimulatedAdKit::covering() const {
    return showing() != nullptr;
}

void SimulatedAdKit::post(std::function<void(platform::AdKitListener&)> call) {
    pending_.push_back(std::move(call));
}

void SimulatedAdKit::cache(const std::string& name) {
    Placement* p = find(name);
    if (!p || p->state != State::Idle)
        return; // loading, loaded or on screen already
    p->state = State::Loading;
    // While loading, the clock counts down: "gameover" starts at 3.0 and is ready once the ticks
    // add up to 3 seconds.
    p->clock = p->loadSeconds;
}

bool SimulatedAdKit::isAvailable(const std::string& name) {
    Placement* p = find(name);
    if (!p)
        return false;
    // A banner on screen is still the loaded banner; a full-window ad is used up once shown.
    return p->state == State::Ready || (p->kind == Kind::Banner && p->state == State::Showing);
}

void SimulatedAdKit::show(const std::string& name) {
    Placement* p = find(name);
    if (!p)
        return;
    if (p->kind == Kind::Banner) {
        if (p->state == State::Ready || p->state == State::Showing) {
            p->state = State::Showing;
            // The exchange returns the old flag, so the hook runs only when the banner goes from
            // hidden to visible; showing it again is silent.
            if (!std::exchange(bannerVisible_, true) && shown_)
                shown_(name);
        }
        return;
    }
    if (p->state != State::Ready || covering()) {
        engine::log("ads: '%s' is not ready to show", name.c_str());
        return;
    }
    p->state = State::Showing;
    // From here the same clock counts up, as time on screen, so what is left of the loading
    // countdown must be wiped.
    p->clock = 0;
    p->rewarded = false;
    closePressed_ = false;
    if (shown_)
        shown_(name);
    post([name](platform::AdKitListener& l) { l.adViewWillPresentScreen(name); });
}

void SimulatedAdKit::hide(const std::string& name) {
    Placement* p = find(name);
    if (!p)
        return;
    if (p->kind == Kind::Banner) {
        // A hidden banner stays loaded and can be shown again at once. A full-window ad goes
        // through close instead and has to load anew.
        if (p->state == State::Showing)
            p->state = State::Ready;
        bannerVisible_ = false;
    } else if (p->state == State::Showing) {
        close(name);
    }
}

int SimulatedAdKit::bannerHeightInPixels(const std::string& name) {
    // An empty name asks whether a banner is visible now; "home" also counts while its banner is
    // loaded but not shown.
    const bool onScreen = name.empty() ? bannerVisible_ : (name == "home" && isAvailable("home"));
    if (!onScreen)
        return 0;
    // Scales with the window's height alone: 50 pixels at 768, 100 at 1536.
    return static_cast<int>(std::lround(kBannerHeight * window_.height / 768.0f));
}

void SimulatedAdKit::close(const std::string& name) {
    Placement* p = find(name);
    if (!p || p->state != State::Showing)
        return;
    // The kit fetches the next one by itself, so a later request finds an ad.
    p->state = State::Loading;
    p->clock = p->loadSeconds;
    post([name](platform::AdKitListener& l) { l.adViewWillDismissScreen(name); });
    post([name](platform::AdKitListener& l) { l.adViewDidDismissScreen(name); });
}

void SimulatedAdKit::tick(double dt) {
    // Written as a negation so that NaN becomes 0 too, along with negative steps; either would
    // spoil the clocks.
    if (!(dt > 0))
        dt = 0;
    std::vector<std::string> toClose;
    for (auto& [name, p] : placements_) {
        if (p.state == State::Loading) {
            p.clock -= dt;
            if (p.clock <= 0) {
                p.state = State::Ready;
                post([n = name](platform::AdKitListener& l) { l.adViewDidReceiveAd(n); });
            }
        } else if (covers(p)) {
            p.clock += dt;
            if (p.kind == Kind::Rewarded && !p.rewarded && p.clock >= kRewardSeconds) {
                p.rewarded = true;
                post([n = name](platform::AdKitListener& l) { l.reward(n, "coins", 1); });
            }
            // A rewarded ad closes by itself at 5.5 seconds, after the reward at 5. Even if one
            // long tick passes both marks, the reward is queued in the loop and the dismiss calls
            // behind it.
            const double watch = p.kind == Kind::Rewarded ? kRewardSeconds + 0.5 : 2.0;
            if (autoClose_ && p.clock >= watch)
                toClose.push_back(name);
        }
    }
    for (const auto& name : toClose)
        close(name);
    // Callbacks may cache or show again; those land in the next tick.
    auto due = std::move(pending_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before callbacks
    // can post to it.
    pending_.clear();
    // Without a listener the calls due are dropped, not kept for one set later.
    if (!listener_)
        return;
    for (auto& call : due)
        call(*listener_);
}

engine::Rect SimulatedAdKit::closeButton() const {
    const float u = OverlayPainter::unit(window_);
    const float s = 64 * u;
    // Sits in the top right corner, as y grows upwards: with u at 1 in a 1024 by 768 window it
    // starts at (944, 688) and is 64 on a side.
    return {window_.width - s - 16 * u, window_.height - s - 16 * u, s, s};
}

void SimulatedAdKit::mouseDown(engine::Vec2 pixels) {
    closePressed_ = covering() && closeButton().contains(pixels);
}

void SimulatedAdKit::mouseUp(engine::Vec2 pixels) {
    // The press is forgotten whatever happens next; the ad closes only if the button went down and
    // came up on the X.
    const bool pressed = std::exchange(closePressed_, false);
    if (pressed && closeButton().contains(pixels))
        escape();
}

void SimulatedAdKit::escape() {
    if (const auto* ad = showing())
        close(ad->first);
}

void SimulatedAdKit::draw(OverlayPainter& painter, engine::DrawList& out) {
    const float u = OverlayPainter::unit(window_);
    const auto* shown = showing();
    const Placement* full = shown ? &shown->second : nullptr;
    if (bannerVisible_ && !full) {
        const float h = static_cast<float>(bannerHeightInPixels(""));
        painter.rect(out, {0, 0, window_.width, h}, {30, 60, 120, 255});
        painter.text(out, "Ad  -  Glimmoto's pretend banner", h * 0.5f, {window_.width / 2, h / 2},
                     {255, 255, 255, 255}, window_.width - 16);
    }
    if (!full)
        return;
    const bool rewarded = full->kind == Kind::Rewarded;
    painter.rect(out, {0, 0, window_.width, window_.height},
                 rewarded ? engine::Color4{90, 40, 140, 255} : engine::Color4{20, 110, 120, 255});
    const engine::Vec2 centre{window_.width / 2, window_.height / 2};
    painter.text(out, rewarded ? "Pretend video ad" : "Pretend full-screen ad", 64 * u,
                 {centre.x, centre.y + 60 * u}, {255, 255, 255, 255}, window_.width - 32 * u);
    std::string line = "Close it with the X or Escape";
    if (rewarded) {
        // Rounded up, so 3.2 seconds in, the 1.8 left read as 2, and the count does not reach 0
        // before the reward is earned.
        const int left = static_cast<int>(std::ceil(kRewardSeconds - full->clock));
        line = full->rewarded ? "Reward earned! Close it with the X"
                              : "Reward in " + std::to_string(left) + " s";
    }
    painter.text(out, line, 32 * u, {centre.x, centre.y - 30 * u}, {255, 240, 200, 255},
                 window_.width - 32 * u);
    const engine::Rect x = closeButton();
    painter.rect(out, x,
                 closePressed_ ? engine::Color4{120, 120, 120, 255} : engine::Color4{240, 240, 240, 255});
    painter.text(out, "X", x.size.height * 0.7f, {x.midX(), x.midY()}, {30, 30, 30, 255});
}

} // namespace desktop

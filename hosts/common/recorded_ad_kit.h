#pragma once
// Puts what an ad kit does into a session recording: every listener callback as the script's
// `ad` line that makes the scripted kit call it, and every answer the game reads (available,
// banner height) where the scripted kit would answer otherwise. The kit itself is the host's
// (the desktop's pretend ads, no fill, or a real network); the game calls go through unchanged.
#include <string>
#include <utility>

#include "engine/platform/ad_kit.h"
#include "hosts/common/session_recorder.h"

namespace common {

class RecordedAdKit : public platform::AdKit, private platform::AdKitListener {
public:
    RecordedAdKit(platform::AdKit& inner, SessionRecorder& recorder) : inner_(inner), recorder_(recorder) {}

    void init() override { inner_.init(); }
    void setListener(platform::AdKitListener* listener) override;
    void setAnalyticsCollectionEnabled(bool enabled) override {
        inner_.setAnalyticsCollectionEnabled(enabled);
    }
    void cache(const std::string& name) override { inner_.cache(name); }
    bool isAvailable(const std::string& name) override;
    void show(const std::string& name) override { inner_.show(name); }
    void hide(const std::string& name) override { inner_.hide(name); }
    int bannerHeightInPixels(const std::string& name) override;

private:
    // The kit's callbacks, on their way to the game.
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;

    // Writes line as an event (unless the name cannot stand in a line) around the game's callback.
    template <class Call> void relay(const std::string& name, const std::string& line, Call call);

    platform::AdKit& inner_;
    SessionRecorder& recorder_;
    platform::AdKitListener* game_ = nullptr;
};

} // namespace common

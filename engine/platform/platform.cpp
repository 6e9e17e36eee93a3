/*
 * Hands out the ad, analytics, host and app services, putting a do-nothing object wherever the
 * installed pointer is null. The accessors look at the installed set on each call, so a new
 * install() takes effect at once, while references fetched earlier still name the former service.
 * The set and the defaults are function-local statics built on first use, so accessors work even
 * before install().
 */
#include "engine/platform/platform.h"

namespace platform {
namespace {

class NoAds : public AdKit {
public:
    void init() override {}
    void setListener(AdKitListener*) override {}
    void setAnalyticsCollectionEnabled(bool) override {}
    void cache(const std::string&) override {}
    bool isAvailable(const std::string&) override { return false; }
    void show(const std::string&) override {}
    void hide(const std::string&) override {}
    int bannerHeightInPixels(const std::string&) override { return 0; }
};

class NoAnalytics : public AnalyticsKit {
public:
    void init() override {}
    void logEvent(const std::string&, const AnalyticsParams&) override {}
};

class NoHost : public HostActivity {
public:
    // No host: every lookup fails, silently.
    std::optional<std::string> callStaticMethod(const std::string&, const std::string&, const std::string&,
                                                const std::vector<HostArg>&) override {
        return std::nullopt;
    }
};

class NoAppServices : public AppServices {
public:
    void openUrl(const std::string&) override {}
};

struct Defaults {
    NoAds ads;
    NoAnalytics analytics;
    NoHost host;
    NoAppServices app;
};

Defaults& defaults() {
    static Defaults d;
    return d;
}

Services& installed() {
    static Services s;
    return s;
}

} // namespace

void install(const Services& services) {
    // Copies pointers only: the host keeps ownership and must keep the services alive while they
    // are in use.
    installed() = services;
}

AdKit& ads() {
    return installed().ads ? *installed().ads : defaults().ads;
}
AnalyticsKit& analytics() {
    return installed().analytics ? *installed().analytics : defaults().analytics;
}
HostActivity& host() {
    return installed().host ? *installed().host : defaults().host;
}
AppServices& app() {
    return installed().app ? *installed().app : defaults().app;
}

} // namespace platform

#pragma once
// The outside world as one set of services a host fills in before start-up. Every slot has a
// do-nothing default, so the game never checks for null.
#include "engine/platform/ad_kit.h"
#include "engine/platform/analytics_kit.h"
#include "engine/platform/app_services.h"
#include "engine/platform/host_activity.h"

namespace platform {

struct Services {
    AdKit* ads = nullptr;
    AnalyticsKit* analytics = nullptr;
    HostActivity* host = nullptr;
    AppServices* app = nullptr;
};

// Installs a host's services; null slots fall back to the defaults.
void install(const Services& services);
AdKit& ads();
AnalyticsKit& analytics();
HostActivity& host();
AppServices& app();

} // namespace platform

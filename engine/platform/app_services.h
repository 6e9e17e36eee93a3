#pragma once
#include <string>

namespace platform {

class AppServices {
public:
    virtual ~AppServices() = default;
    // Opens an address in the system's browser.
    virtual void openUrl(const std::string& url) = 0;
    // A value from the host's configuration (e.g. "moreAppsUrl"); empty when it has none.
    virtual std::string configValue(const std::string& /*key*/) { return {}; }
};

} // namespace platform

#pragma once
#include <string>

namespace platform {

class AppServices {
public:
    virtual ~AppServices() = default;
    // Opens an address in the system's browser.
    virtual void openUrl(const std::string& url) = 0;
};

} // namespace platform

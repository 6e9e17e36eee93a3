#pragma once
// Hands web addresses and shared pictures to the desktop (xdg-open), never through a shell.
#include <string>

#include "engine/platform/app_services.h"

namespace desktop {

// http:// or https:// (any case) followed by a host, with no spaces or control characters.
bool isWebUrl(const std::string& url);

// Starts program with one argument, detached (no zombie, no waiting); false when it could not.
bool launchDetached(const std::string& program, const std::string& argument);

class DesktopHandoff : public platform::AppServices {
public:
    // Off: addresses are only logged (headless runs, tests).
    explicit DesktopHandoff(bool enabled) : enabled_(enabled) {}
    void openUrl(const std::string& url) override;
    // Opens a picture the game shared.
    void openFile(const std::string& path);

private:
    bool enabled_;
};

} // namespace desktop

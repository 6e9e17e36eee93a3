#pragma once
// Hands web addresses and shared pictures to the desktop (xdg-open), never through a shell.
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/platform/app_services.h"

namespace desktop {

// http:// or https:// (any case) followed by a host, with no spaces or control characters.
bool isWebUrl(const std::string& url);

// Starts program with one argument, never through a shell and never waited on; its output goes
// to /dev/null. The child's id, or -1 with why set when it could not start.
pid_t launch(const std::string& program, const std::string& argument, std::string& why);

class DesktopHandoff : public platform::AppServices {
public:
    // Off: addresses are only logged (headless runs, tests).
    explicit DesktopHandoff(bool enabled, std::string opener = "xdg-open")
        : enabled_(enabled), opener_(std::move(opener)) {}
    void openUrl(const std::string& url) override;
    // Opens a picture the game shared.
    void openFile(const std::string& path);
    // Collects openers that have ended and logs the ones that failed; called every frame.
    void reap();
    // Openers started and not yet seen to end.
    std::size_t running() const { return children_.size(); }

private:
    void open(const std::string& what, const std::string& target);
    struct Child {
        pid_t pid;
        std::string what; // "open url", "share"
    };
    bool enabled_;
    std::string opener_;
    std::vector<Child> children_;
};

} // namespace desktop

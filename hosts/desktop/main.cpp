// glimmoto: the car-care game on the desktop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/desktop/desktop_game.h"
#include "hosts/desktop/desktop_options.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // A reader of --print-scene-events that goes away must not take the game with it.
    std::signal(SIGPIPE, SIG_IGN);
    const desktop::ParsedOptions parsed =
        desktop::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "glimmoto: %s\n%s", parsed.error.c_str(), desktop::usageText().c_str());
        return desktop::kExitBadSetup;
    }
    if (parsed.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return desktop::kExitOk;
    }
    desktop::DesktopGame game(parsed.options, started);
    return game.run();
}

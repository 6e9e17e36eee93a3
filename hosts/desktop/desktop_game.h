#pragma once
// The desktop game: one run of the game in an SDL2 window (or off screen with --headless),
// with the host's services, the mouse as a finger and the frame loop.
#include <chrono>
#include <memory>

#include "hosts/desktop/desktop_options.h"

namespace desktop {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitBadSetup = 2;
inline constexpr int kExitBotFailed = 3;

class DesktopGame {
public:
    // started: when the process began, for the start-up time.
    DesktopGame(DesktopOptions options, std::chrono::steady_clock::time_point started);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Runs until the window closes, the game quits or the frame budget is spent.
    int run();

    // The same run a turn at a time, for a host whose loop is the browser's: start() sets up
    // (kExitOk or why not), step() runs one turn and says whether another is wanted, finish()
    // closes the run and gives its exit code. step() never waits: pacing is the caller's.
    int start();
    bool step();
    int finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace desktop

#pragma once
// Keeps the frame loop at the animation interval by sleeping until the next frame is due, never
// spinning and never waiting on vsync. A loop that fell far behind starts a fresh schedule
// instead of racing to catch up.
#include <functional>

namespace desktop {

class FramePacer {
public:
    using Clock = std::function<double()>;     // seconds, monotonic
    using Sleep = std::function<void(double)>; // seconds

    // The SDL clock and SDL_Delay.
    explicit FramePacer(double interval);
    FramePacer(double interval, Clock now, Sleep sleep);

    void setInterval(double interval);
    // Sleeps until the next frame is due.
    void wait();
    // For a loop called at the screen's refresh (a browser's): true when a frame is due now, and
    // then the schedule moves on. A call a little early counts, so a 60 Hz screen runs every call.
    bool due();

private:
    double interval_;
    Clock now_;
    Sleep sleep_;
    double next_ = -1;
};

} // namespace desktop

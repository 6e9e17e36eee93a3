#pragma once
// Whole-process figures for the timings: wall time, CPU time of every thread (the GL driver's
// too), peak memory, per stretch of frames.
#include <chrono>
#include <string>

namespace desktop {

class ProcessMeter {
public:
    ProcessMeter();
    // Starts a new stretch (a scene) at this frame count.
    void restart(long long frames);
    // A drawn frame filled this many screens of pixels, drawing this part (0..1) of the screen
    // again.
    void addFill(double screens, double redrawn) {
        screens_ += screens;
        redrawn_ += redrawn;
    }
    // The stretch since restart as a JSON object: frames, seconds, fps, cpuMsPerFrame, and, a
    // frame, screensFilled, the screens of pixels drawn, and redrawn, the part of the screen
    // drawn again (0 without drawing).
    std::string stretchJson(long long frames) const;
    // Process CPU seconds (user + system) so far.
    static double cpuSeconds();
    // Peak resident memory in KiB.
    static long peakRssKib();

private:
    std::chrono::steady_clock::time_point wall_;
    double cpu_ = 0;
    long long frames_ = 0;
    double screens_ = 0;
    double redrawn_ = 0;
};

} // namespace desktop

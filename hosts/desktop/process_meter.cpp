/*
 * Measures a stretch of frames by difference: restart snapshots the steady clock, the process CPU
 * time and the caller's frame count, and stretchJson subtracts that snapshot from the values of
 * the moment. The fill sums gathered in between are averaged over the same frames.
 */
#include "hosts/desktop/process_meter.h"

#include <sys/resource.h>

#include "hosts/common/json_line.h"

namespace desktop {

ProcessMeter::ProcessMeter() {
    restart(0);
}

void ProcessMeter::restart(long long frames) {
    wall_ = std::chrono::steady_clock::now();
    cpu_ = cpuSeconds();
    frames_ = frames;
    screens_ = 0;
    redrawn_ = 0;
}

std::string ProcessMeter::stretchJson(long long frames) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
    const double cpu = cpuSeconds() - cpu_;
    // Counts from the restart, not from zero: restarted at 100 and asked at 160, this is 60, and
    // over 3 seconds that makes 20 fps. Without frames the per-frame figures stay 0.
    const long long n = frames - frames_;
    const double fps = seconds > 0 ? double(n) / seconds : 0;
    const double cpuMs = n > 0 ? cpu * 1000.0 / double(n) : 0;
    const double screens = n > 0 ? screens_ / double(n) : 0;
    const double redrawn = n > 0 ? redrawn_ / double(n) : 0;
    return "{\"frames\":" + std::to_string(n) + ",\"seconds\":" + common::jsonNumber(seconds) +
           ",\"fps\":" + common::jsonNumber(fps) + ",\"cpuMsPerFrame\":" + common::jsonNumber(cpuMs) +
           ",\"screensFilled\":" + common::jsonNumber(screens) +
           ",\"redrawn\":" + common::jsonNumber(redrawn) + "}";
}

double ProcessMeter::cpuSeconds() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0)
        return 0;
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

long ProcessMeter::peakRssKib() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0)
        return 0;
    return u.ru_maxrss; // KiB on Linux
}

} // namespace desktop

#include "hosts/desktop/frame_pacer.h"

#include <SDL.h>
#include <cmath>

namespace desktop {
namespace {
// Behind by more than this many frames: drop them rather than run them back to back.
constexpr double kMaxLagFrames = 4;
} // namespace

FramePacer::FramePacer(double interval)
    : FramePacer(
          interval,
          [] {
              return static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
          },
          [](double seconds) {
              if (seconds > 0)
                  SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
          }) {}

FramePacer::FramePacer(double interval, Clock now, Sleep sleep)
    : interval_(interval > 0 ? interval : 1.0 / 60.0), now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::setInterval(double interval) {
    if (interval > 0)
        interval_ = interval;
}

void FramePacer::wait() {
    const double now = now_();
    if (next_ < 0 || now - next_ > kMaxLagFrames * interval_) {
        next_ = now + interval_;
    } else {
        next_ += interval_;
    }
    // Whole milliseconds only: the schedule, not the sleep, carries the fraction.
    const double left = std::floor((next_ - now_()) * 1000.0) / 1000.0;
    if (left > 0)
        sleep_(left);
}

bool FramePacer::due() {
    const double now = now_();
    if (next_ < 0 || now - next_ > kMaxLagFrames * interval_) {
        next_ = now + interval_;
        return true;
    }
    // Refresh calls jitter by a millisecond or two around the interval.
    if (now < next_ - interval_ / 4)
        return false;
    next_ += interval_;
    return true;
}

} // namespace desktop

#pragma once
// Durations arrive as float (0.1f is 0.100000001...). Read back as the shortest decimal they
// print as, so 1,000 chained 0.1 s steps last 100 s and not a frame longer.
#include "engine/base/number_text.h"

namespace engine {

inline double exactSeconds(float seconds) {
    return parseDouble(shortestText(seconds)).value_or(seconds);
}

// Slack when comparing accumulated frame times with a due time: sums of 1/60 land a hair short,
// and a float delay of 1.0f/60 reads as 0.016666668. A microsecond is far below a frame.
inline constexpr double kTimeEpsilon = 1e-6;

} // namespace engine

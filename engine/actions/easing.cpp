/*
 * Evaluates the elastic curves as pure functions of t, in double precision; 0 and 1 return early
 * because the damped sine can miss them by up to about 2^-10.
 */
#include <cmath>
#include <numbers>

#include "engine/actions/actions.h"

namespace engine::easing {

float elasticOut(float t, float period) {
    if (t == 0 || t == 1) {
        return t;
    }
    const double p = period;
    return float(std::pow(2.0, -10.0 * t) * std::sin((t - p / 4) * 2 * std::numbers::pi / p) + 1);
}

float elasticIn(float t, float period) {
    if (t == 0 || t == 1) {
        return t;
    }
    const double p = period;
    const double u = double(t) - 1;
    return float(-std::pow(2.0, 10.0 * u) * std::sin((u - p / 4) * 2 * std::numbers::pi / p));
}

} // namespace engine::easing

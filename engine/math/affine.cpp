#include "engine/math/affine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

Affine Affine::rotationDegrees(float degrees) {
    // Quarter turns exactly, so boxes of upright or sideways nodes carry no rounding noise.
    float c = 0, s = 0;
    const float turns = degrees / 90.0f;
    if (turns == std::floor(turns) && std::fabs(turns) < 1e6f) {
        switch (((long(turns) % 4) + 4) % 4) {
        case 0:
            c = 1;
            s = 0;
            break;
        case 1:
            c = 0;
            s = 1;
            break;
        case 2:
            c = -1;
            s = 0;
            break;
        default:
            c = 0;
            s = -1;
            break;
        }
    } else {
        const double rad = double(degrees) * std::numbers::pi / 180.0;
        c = float(std::cos(rad));
        s = float(std::sin(rad));
    }
    // Clockwise on screen with y up.
    return {c, -s, s, c, 0, 0};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) {
        // A collapsed node (scale 0) has no node space; NaN makes every hit test in it fail.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect Affine::applyToRect(const Rect& r) const {
    // Per axis, each term's smaller and larger end: the same box as the four corners, in fewer steps.
    const float ax0 = a * r.minX(), ax1 = a * r.maxX(), cy0 = c * r.minY(), cy1 = c * r.maxY();
    const float bx0 = b * r.minX(), bx1 = b * r.maxX(), dy0 = d * r.minY(), dy1 = d * r.maxY();
    const float minX = tx + std::min(ax0, ax1) + std::min(cy0, cy1);
    const float maxX = tx + std::max(ax0, ax1) + std::max(cy0, cy1);
    const float minY = ty + std::min(bx0, bx1) + std::min(dy0, dy1);
    const float maxY = ty + std::max(bx0, bx1) + std::max(dy0, dy1);
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine

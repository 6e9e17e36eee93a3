#include "hosts/desktop/game_area.h"

#include <algorithm>
#include <cmath>

namespace desktop {

engine::Rect gameArea(engine::Size drawable) {
    const float w = std::max(1.0f, std::floor(drawable.width));
    const float h = std::max(1.0f, std::floor(drawable.height));
    // A window within a pixel of the right shape is filled (1366 x 1024 and the like).
    float gw = w, gh = h;
    if (w > h * kGameAspect + 1)
        gw = std::max(1.0f, std::round(h * kGameAspect));
    else if (h > w / kGameAspect + 1)
        gh = std::max(1.0f, std::round(w / kGameAspect));
    return {std::floor((w - gw) / 2), std::floor((h - gh) / 2), gw, gh};
}

} // namespace desktop

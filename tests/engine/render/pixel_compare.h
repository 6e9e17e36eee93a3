#pragma once
// How far apart two pictures are: the largest difference in any channel of any pixel.
#include <algorithm>
#include <cstdlib>

#include "engine/texture/texture.h"

namespace engine::fixtures {

// 256 when their sizes differ.
inline int largestDifference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        return 256;
    }
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    }
    return worst;
}

} // namespace engine::fixtures

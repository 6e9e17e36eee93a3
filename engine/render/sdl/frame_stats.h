#pragma once
// What culling did to the last frame: pieces drawn, skipped whole and trimmed, and how many
// pixels the drawn ones fill, in screens.
#include <cstddef>

namespace engine {

struct FrameStats {
    std::size_t drawn = 0;
    std::size_t culled = 0;
    std::size_t trimmed = 0;
    double filledPixels = 0;
    double screens = 0;
    std::size_t batches = 0; // draw calls
    std::size_t uploads = 0; // pictures sent to the GPU
    double redrawn = 0;      // frames: the part of the output cleared and drawn again, 0..1
    std::size_t still = 0;   // frames: first pieces copied from the kept picture of still layers
    bool stillDrawn = false; // frames: that picture was drawn again first
};

} // namespace engine

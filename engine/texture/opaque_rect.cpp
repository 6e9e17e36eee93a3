/*
 * Derives two rectangles from a picture's alpha bytes, each the fourth byte of a tightly packed
 * RGBA pixel. The opaque rectangle comes from reducing each row to a single run and intersecting
 * the runs of neighbouring rows; the visible one comes from a bounding box grown row by row. Both
 * searches return an empty rectangle for a buffer shorter than its stated size.
 */
#include "engine/texture/opaque_rect.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/texture/texture.h"

namespace engine {
namespace {

struct Run {
    int x0 = 0, x1 = 0;
};

// The row's longest run of fully opaque pixels.
Run longestRun(const std::uint8_t* row, int width) {
    // ANDing keeps 255 only while each alpha is 255; a single 254 clears a bit for good.
    std::uint8_t all = 255;
    for (int x = 0; x < width; ++x) {
        all &= row[std::size_t(x) * 4 + 3];
    }
    if (all == 255) {
        return {0, width}; // most rows of most pictures: no branch a pixel
    }
    Run best;
    int start = 0;
    for (int x = 0; x < width; ++x) {
        if (row[std::size_t(x) * 4 + 3] != 255) {
            if (x - start > best.x1 - best.x0) {
                best = {start, x};
            }
            start = x + 1;
        }
    }
    // A run that reaches the right edge has no pixel after it to close it, so it is measured here.
    if (width - start > best.x1 - best.x0) {
        best = {start, width};
    }
    return best;
}

} // namespace

TexelRect findOpaqueRect(const Image& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.rgba.size() < std::size_t(w) * std::size_t(h) * 4) {
        return {};
    }
    std::vector<Run> runs(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        runs[std::size_t(y)] = longestRun(image.rgba.data() + std::size_t(y) * std::size_t(w) * 4, w);
    }
    // Rows from each top row down, the runs' common part narrowing, until no taller rectangle
    // of that width could beat the best so far.
    TexelRect best;
    long long bestArea = 0;
    for (int top = 0; top < h; ++top) {
        int x0 = runs[std::size_t(top)].x0, x1 = runs[std::size_t(top)].x1;
        if ((long long)(x1 - x0) * (h - top) <= bestArea) {
            continue;
        }
        for (int y = top; y < h; ++y) {
            x0 = std::max(x0, runs[std::size_t(y)].x0);
            x1 = std::min(x1, runs[std::size_t(y)].x1);
            const long long width = x1 - x0;
            // Runs {0,4}, {1,4}, {1,2} from top 0: areas 4, then 6; the third row's width 1 could
            // give at most 3, so the scan stops with {1,0,4,2}. Runs that don't overlap give a
            // width of zero or less and stop here too.
            if (width * (h - top) <= bestArea) {
                break;
            }
            if (width * (y + 1 - top) > bestArea) {
                bestArea = width * (y + 1 - top);
                best = {x0, top, x1, y + 1};
            }
        }
    }
    return best;
}

TexelRect findVisibleRect(const Image& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.rgba.size() < std::size_t(w) * std::size_t(h) * 4) {
        return {};
    }
    TexelRect r{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = image.rgba.data() + std::size_t(y) * std::size_t(w) * 4;
        int x0 = 0;
        while (x0 < w && row[std::size_t(x0) * 4 + 3] == 0) {
            ++x0;
        }
        if (x0 == w) {
            continue; // clear throughout
        }
        int x1 = w;
        // Needs no bound: the pixel at x0 is visible and ends the loop.
        while (row[std::size_t(x1 - 1) * 4 + 3] == 0) {
            --x1;
        }
        r = {std::min(r.x0, x0), std::min(r.y0, y), std::max(r.x1, x1), y + 1};
    }
    return r.empty() ? TexelRect{} : r;
}

} // namespace engine

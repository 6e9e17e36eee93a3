#include "engine/texture/opaque_rect.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/texture/texture.h"

namespace engine {
namespace {

struct Run {
    int x0 = 0, x1 = 0;
    int length() const { return x1 - x0; }
};

// Alpha 255 for opaque pixels, 0 for clear ones.
template <std::uint8_t kAlpha> bool isAll(const std::uint8_t* px, int from, int to) {
    if constexpr (kAlpha == 255) {
        std::uint8_t all = 255;
        for (int x = from; x < to; ++x) {
            all &= px[std::size_t(x) * 4 + 3];
        }
        return all == 255;
    } else {
        std::uint8_t any = 0;
        for (int x = from; x < to; ++x) {
            any |= px[std::size_t(x) * 4 + 3];
        }
        return any == 0;
    }
}

// The longest run of pixels of alpha kAlpha in row[from, to).
template <std::uint8_t kAlpha> Run longestRun(const std::uint8_t* row, int from, int to) {
    if (isAll<kAlpha>(row, from, to)) {
        return {from, to}; // most rows of most pictures: no branch a pixel
    }
    Run best;
    int start = from;
    for (int x = from; x < to; ++x) {
        if (row[std::size_t(x) * 4 + 3] != kAlpha) {
            if (x - start > best.length()) {
                best = {start, x};
            }
            start = x + 1;
        }
    }
    if (to - start > best.length()) {
        best = {start, to};
    }
    return best;
}

// A large rectangle of pixels of alpha kAlpha inside `within` and outside every rectangle in
// taken: the longest run of each row, outside what is taken, then the best rectangle those runs
// hold (one pass over the alpha bytes and one over the rows).
template <std::uint8_t kAlpha>
TexelRect largestRect(const Image& image, const TexelRect& within, const std::vector<TexelRect>& taken) {
    const int w = image.width;
    const int h = within.y1 - within.y0;
    std::vector<Run> runs(static_cast<std::size_t>(std::max(h, 0)));
    std::vector<Run> free;
    for (int y = within.y0; y < within.y1; ++y) {
        // The row outside what is taken: the gaps between taken spans, left to right.
        free.assign(1, {within.x0, within.x1});
        for (const TexelRect& t : taken) {
            if (t.y0 <= y && y < t.y1) {
                std::vector<Run> next;
                for (const Run& f : free) {
                    if (t.x1 <= f.x0 || f.x1 <= t.x0) {
                        next.push_back(f);
                        continue;
                    }
                    if (f.x0 < t.x0) {
                        next.push_back({f.x0, t.x0});
                    }
                    if (t.x1 < f.x1) {
                        next.push_back({t.x1, f.x1});
                    }
                }
                free.swap(next);
            }
        }
        const std::uint8_t* row = image.rgba.data() + std::size_t(y) * std::size_t(w) * 4;
        Run best;
        for (const Run& f : free) {
            if (f.length() > best.length()) {
                const Run r = longestRun<kAlpha>(row, f.x0, f.x1);
                if (r.length() > best.length()) {
                    best = r;
                }
            }
        }
        runs[std::size_t(y - within.y0)] = best;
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
            if (width * (h - top) <= bestArea) {
                break;
            }
            if (width * (y + 1 - top) > bestArea) {
                bestArea = width * (y + 1 - top);
                best = {x0, within.y0 + top, x1, within.y0 + y + 1};
            }
        }
    }
    return best;
}

bool hasPixels(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >= std::size_t(image.width) * std::size_t(image.height) * 4;
}

// Up to `most` rectangles of pixels of alpha kAlpha inside within, none overlapping, largest
// first, each at least a sixteenth of within (a smaller one would not pay for the quads it cuts).
template <std::uint8_t kAlpha>
std::vector<TexelRect> largestRects(const Image& image, const TexelRect& within, std::size_t most) {
    std::vector<TexelRect> found;
    const long long least = std::max(within.area() / 16, 1LL);
    while (found.size() < most) {
        const TexelRect r = largestRect<kAlpha>(image, within, found);
        if (r.area() < (found.empty() ? 1 : least)) {
            break;
        }
        found.push_back(r);
        if (r.area() == within.area()) {
            break;
        }
    }
    return found;
}

} // namespace

TexelRect findOpaqueRect(const Image& image) {
    if (!hasPixels(image)) {
        return {};
    }
    return largestRect<255>(image, {0, 0, image.width, image.height}, {});
}

std::vector<TexelRect> findOpaqueRects(const Image& image, std::size_t most) {
    if (!hasPixels(image)) {
        return {};
    }
    return largestRects<255>(image, {0, 0, image.width, image.height}, most);
}

std::vector<TexelRect> findClearRects(const Image& image, const TexelRect& within, std::size_t most) {
    if (!hasPixels(image) || within.empty() || within.x0 < 0 || within.y0 < 0 || within.x1 > image.width ||
        within.y1 > image.height) {
        return {};
    }
    std::vector<TexelRect> found = largestRects<0>(image, within, most);
    // The largest is kept only when it is worth cutting around, as the others are.
    if (!found.empty() && found.front().area() < std::max(within.area() / 16, 1LL)) {
        found.clear();
    }
    return found;
}

TexelRect findVisibleRect(const Image& image) {
    if (!hasPixels(image)) {
        return {};
    }
    const int w = image.width, h = image.height;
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
        while (row[std::size_t(x1 - 1) * 4 + 3] == 0) {
            --x1;
        }
        r = {std::min(r.x0, x0), std::min(r.y0, y), std::max(r.x1, x1), y + 1};
    }
    return r.empty() ? TexelRect{} : r;
}

} // namespace engine

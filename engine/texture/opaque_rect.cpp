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

bool allOpaque(const std::uint8_t* px, int from, int to) {
    std::uint8_t all = 255;
    for (int x = from; x < to; ++x) {
        all &= px[std::size_t(x) * 4 + 3];
    }
    return all == 255;
}

// The longest run of fully opaque pixels in row[from, to).
Run longestRun(const std::uint8_t* row, int from, int to) {
    if (allOpaque(row, from, to)) {
        return {from, to}; // most rows of most pictures: no branch a pixel
    }
    Run best;
    int start = from;
    for (int x = from; x < to; ++x) {
        if (row[std::size_t(x) * 4 + 3] != 255) {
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

// A large rectangle of fully opaque pixels inside `within` and outside every rectangle in taken:
// the longest run of each row, outside what is taken, then the best rectangle those runs hold
// (one pass over the alpha bytes and one over the rows).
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
                const Run r = longestRun(row, f.x0, f.x1);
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

// Whether any pixel in [x0, x1) x [y0, y1) is not clear.
bool anyShows(const Image& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = image.rgba.data() + (std::size_t(y) * std::size_t(image.width)) * 4;
        std::uint8_t any = 0;
        for (int x = x0; x < x1; ++x) {
            any |= row[std::size_t(x) * 4 + 3];
        }
        if (any != 0) {
            return true;
        }
    }
    return false;
}

// Rows of kept tiles (cols x rows, each tile x tile texels) as rectangles: each row's runs, and a
// run with the same span as one in the row above carrying that one down.
std::vector<TexelRect> tileRects(const std::vector<char>& keep, int cols, int rows, int tile, int w, int h) {
    std::vector<TexelRect> done, open; // open: in tile units, reaching the row above
    std::vector<TexelRect> next;
    for (int r = 0; r <= rows; ++r) {
        next.clear();
        for (int c = 0; r < rows && c < cols;) {
            if (!keep[std::size_t(r * cols + c)]) {
                ++c;
                continue;
            }
            const int c0 = c;
            while (c < cols && keep[std::size_t(r * cols + c)]) {
                ++c;
            }
            next.push_back({c0, r, c, r + 1});
        }
        for (const TexelRect& o : open) {
            const auto same = std::find_if(next.begin(), next.end(), [&](TexelRect& n) {
                return n.x0 == o.x0 && n.x1 == o.x1 && n.y0 == r;
            });
            if (same != next.end()) {
                same->y0 = o.y0; // carried down
            } else {
                done.push_back(
                    {o.x0 * tile, o.y0 * tile, std::min(o.x1 * tile, w), std::min(o.y1 * tile, h)});
            }
        }
        open.swap(next);
    }
    return done;
}

} // namespace

std::vector<TexelRect> findShownRects(const Image& image, const TexelRect& visible, std::size_t most) {
    if (!hasPixels(image) || visible.empty()) {
        return {};
    }
    const int w = image.width, h = image.height;
    // No tile reaches past the visible rectangle and the texel around it.
    const TexelRect bound{std::max(visible.x0 - 1, 0), std::max(visible.y0 - 1, 0),
                          std::min(visible.x1 + 1, w), std::min(visible.y1 + 1, h)};
    // Tiles of at least kMinTile texels, at most 64 of them across the longer side; a tile is kept
    // when it or the texel around it (linear filtering reaches that far) holds a pixel that shows.
    constexpr int kMinTile = 16;
    int tile = std::max(kMinTile, (std::max(w, h) + 63) / 64);
    int cols = (w + tile - 1) / tile, rows = (h + tile - 1) / tile;
    std::vector<char> keep(std::size_t(cols) * std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            keep[std::size_t(r * cols + c)] =
                anyShows(image, std::max(c * tile - 1, 0), std::max(r * tile - 1, 0),
                         std::min((c + 1) * tile + 1, w), std::min((r + 1) * tile + 1, h));
        }
    }
    for (;;) {
        std::vector<TexelRect> rects = tileRects(keep, cols, rows, tile, w, h);
        if (rects.size() <= std::max<std::size_t>(most, 1)) {
            for (TexelRect& r : rects) {
                r = {std::max(r.x0, bound.x0), std::max(r.y0, bound.y0), std::min(r.x1, bound.x1),
                     std::min(r.y1, bound.y1)};
            }
            std::erase_if(rects, [](const TexelRect& r) { return r.empty(); });
            return rects;
        }
        // Too many: tiles twice the size, each kept when any of the four it joins was.
        const int coarseCols = (cols + 1) / 2, coarseRows = (rows + 1) / 2;
        std::vector<char> coarse(std::size_t(coarseCols) * std::size_t(coarseRows));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                coarse[std::size_t((r / 2) * coarseCols + c / 2)] |= keep[std::size_t(r * cols + c)];
            }
        }
        keep.swap(coarse);
        cols = coarseCols, rows = coarseRows, tile *= 2;
    }
}

TexelRect findOpaqueRect(const Image& image) {
    if (!hasPixels(image)) {
        return {};
    }
    return largestRect(image, {0, 0, image.width, image.height}, {});
}

std::vector<TexelRect> findOpaqueRects(const Image& image, std::size_t most) {
    if (!hasPixels(image)) {
        return {};
    }
    const TexelRect whole{0, 0, image.width, image.height};
    std::vector<TexelRect> found;
    const long long least = std::max(whole.area() / 16, 1LL);
    while (found.size() < most) {
        const TexelRect r = largestRect(image, whole, found);
        if (r.area() < (found.empty() ? 1 : least)) {
            break;
        }
        found.push_back(r);
        if (r.area() == whole.area()) {
            break;
        }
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

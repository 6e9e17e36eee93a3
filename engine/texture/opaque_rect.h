#pragma once
// Rectangles of a picture found once when it is decoded: some all fully opaque, which drawn at
// full opacity hide whatever lies below them even when the picture's edges are transparent, and
// some holding all it shows, outside which it draws nothing and needs no quad.
#include <cstddef>
#include <vector>

namespace engine {

struct Image;

// Pixel rectangle of a picture, x0 <= x1 and y0 <= y1, ends exclusive, top row 0.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
};

// A large rectangle of pixels whose alpha is 255 (a good one, not always the largest): the whole
// picture when it is opaque throughout, empty when no pixel is. Costs one pass over the alpha
// bytes and one over the rows.
TexelRect findOpaqueRect(const Image& image);

// Up to `most` rectangles of fully opaque pixels, none overlapping, the first findOpaqueRect's and
// the others each found the same way outside those before it; ones under a sixteenth of the
// picture are left out.
std::vector<TexelRect> findOpaqueRects(const Image& image, std::size_t most);

// Rectangles, none overlapping, outside which the picture draws nothing even when filtered: its
// tiles that hold, or touch, a pixel that is not clear, rows of them joined. At most `most` of
// them (coarser tiles when finer ones would take more), none reaching past `visible` (the
// picture's findVisibleRect) by more than a texel; none when no pixel shows.
std::vector<TexelRect> findShownRects(const Image& image, const TexelRect& visible, std::size_t most);

// The smallest rectangle holding every pixel whose alpha is above 0: outside it the picture is
// clear. Empty when no pixel shows.
TexelRect findVisibleRect(const Image& image);

} // namespace engine

#pragma once
// A rectangle of a picture's pixels that are all fully opaque, found once when the picture is
// decoded. Drawn at full opacity, that part of a picture hides whatever lies below it, even when
// the picture's edges are transparent.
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

// The smallest rectangle holding every pixel whose alpha is above 0: outside it the picture is
// clear. Empty when no pixel shows.
TexelRect findVisibleRect(const Image& image);

} // namespace engine

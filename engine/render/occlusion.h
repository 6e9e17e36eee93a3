#pragma once
// What later opaque pictures hide, in output pixels. A frame is walked from its last quad to its
// first; each opaque, axis-aligned quad adds the pixels it surely paints, and each quad before it
// is skipped when those hide it entirely, or cut to the rectangles that still show.
#include <vector>

namespace engine {

// Pixel-space rectangle, x0 <= x1 and y0 <= y1, y growing downwards.
struct PixelRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x0 < x1 && y0 < y1); }
    float area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

PixelRect intersection(const PixelRect& a, const PixelRect& b);
// Appends the parts of r outside hole, up to four of them, none overlapping.
void subtract(const PixelRect& r, const PixelRect& hole, std::vector<PixelRect>& out);

struct TexelRect;

// A corner of a quad: where it lies in pixels and the picture coordinates it shows there.
struct MappedCorner {
    float x = 0, y = 0, u = 0, v = 0;
};

// For an axis-aligned quad with corners a, b and d (b and d each next to a) whose picture
// coordinates vary evenly, u along one pixel axis and v along the other (a picture scaled,
// flipped or turned by quarter turns), the pixels that show picture coordinates inside uv (a
// rectangle in u, v). Empty for any other mapping, or when the two do not meet.
PixelRect pixelsShowing(const MappedCorner& a, const MappedCorner& b, const MappedCorner& d,
                        const PixelRect& uv);

// A w x h picture's opaque pixels `opaque` as picture coordinates that are surely drawn opaque:
// shrunk by a texel each side, since linear filtering blends in half a texel beyond and SDL's
// software rasteriser rounds its own way. Empty when nothing is left.
PixelRect surelyOpaqueUv(const TexelRect& opaque, int w, int h);

class Occlusion {
public:
    // Forgets everything (a new frame or target).
    void clear() { covered_.clear(); }
    // An opaque rectangle drawn (clipped already): the whole pixels it paints are hidden from now.
    void addOpaque(const PixelRect& drawn);
    // Whether every pixel that box touches is hidden.
    bool hides(const PixelRect& box) const;
    // Cuts parts (none overlapping) to what still shows, at most maxParts of them: by the hiding
    // rectangles largest first, passing over any that would cut them into more (what those hide
    // is then drawn).
    void cut(std::vector<PixelRect>& parts, std::size_t maxParts) const;
    std::size_t rectCount() const { return covered_.size(); }

private:
    std::vector<PixelRect> covered_; // whole-pixel rectangles, largest first
};

} // namespace engine

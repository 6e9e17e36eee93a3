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

class Occlusion {
public:
    // Forgets everything (a new frame or target).
    void clear() { covered_.clear(); }
    // An opaque rectangle drawn (clipped already): the whole pixels it paints are hidden from now.
    void addOpaque(const PixelRect& drawn);
    // Whether every pixel that box touches is hidden.
    bool hides(const PixelRect& box) const;
    // The parts of box that still show, at most maxPieces of them; false (pieces untouched) when
    // it would take more, so the caller draws box whole.
    bool visibleParts(const PixelRect& box, std::vector<PixelRect>& pieces, std::size_t maxPieces) const;
    std::size_t rectCount() const { return covered_.size(); }

private:
    std::vector<PixelRect> covered_; // whole-pixel rectangles
};

} // namespace engine

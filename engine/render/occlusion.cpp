#include "engine/render/occlusion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Past this many hiding rectangles the smallest newcomers are not kept: the test stays cheap and
// only gives up some culling.
constexpr std::size_t kMaxCovered = 64;

// The parts of r outside hole (up to four), appended to out.
void subtract(const PixelRect& r, const PixelRect& hole, std::vector<PixelRect>& out) {
    const PixelRect cut = intersection(r, hole);
    if (cut.empty()) {
        out.push_back(r);
        return;
    }
    if (r.y0 < cut.y0) {
        out.push_back({r.x0, r.y0, r.x1, cut.y0}); // above
    }
    if (cut.y1 < r.y1) {
        out.push_back({r.x0, cut.y1, r.x1, r.y1}); // below
    }
    if (r.x0 < cut.x0) {
        out.push_back({r.x0, cut.y0, cut.x0, cut.y1}); // left
    }
    if (cut.x1 < r.x1) {
        out.push_back({cut.x1, cut.y0, r.x1, cut.y1}); // right
    }
}

// Subtracts every hole from pieces; false once they would pass limit.
bool subtractAll(const std::vector<PixelRect>& holes, std::vector<PixelRect>& pieces, std::size_t limit) {
    std::vector<PixelRect> next;
    for (const PixelRect& hole : holes) {
        next.clear();
        for (const PixelRect& p : pieces) {
            subtract(p, hole, next);
        }
        if (next.size() > limit) {
            return false;
        }
        pieces.swap(next);
        if (pieces.empty()) {
            break;
        }
    }
    return true;
}

} // namespace

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void Occlusion::addOpaque(const PixelRect& drawn) {
    // A pixel is painted when its centre lies inside; these are the pixels inside for sure.
    const PixelRect whole{std::ceil(drawn.x0), std::ceil(drawn.y0), std::floor(drawn.x1),
                          std::floor(drawn.y1)};
    if (whole.empty()) {
        return;
    }
    for (const PixelRect& c : covered_) {
        if (c.x0 <= whole.x0 && c.y0 <= whole.y0 && whole.x1 <= c.x1 && whole.y1 <= c.y1) {
            return; // already hidden
        }
    }
    if (covered_.size() == kMaxCovered) {
        auto smallest =
            std::min_element(covered_.begin(), covered_.end(),
                             [](const PixelRect& a, const PixelRect& b) { return a.area() < b.area(); });
        if (smallest->area() >= whole.area()) {
            return;
        }
        *smallest = whole;
        return;
    }
    covered_.push_back(whole);
}

bool Occlusion::hides(const PixelRect& box) const {
    if (covered_.empty() || box.empty()) {
        return false;
    }
    // Every pixel the box might touch, whole.
    std::vector<PixelRect> pieces{
        {std::floor(box.x0), std::floor(box.y0), std::ceil(box.x1), std::ceil(box.y1)}};
    return subtractAll(covered_, pieces, 64) && pieces.empty();
}

bool Occlusion::visibleParts(const PixelRect& box, std::vector<PixelRect>& pieces,
                             std::size_t maxPieces) const {
    std::vector<PixelRect> left{box};
    if (!subtractAll(covered_, left, maxPieces)) {
        return false;
    }
    pieces.swap(left);
    return true;
}

} // namespace engine

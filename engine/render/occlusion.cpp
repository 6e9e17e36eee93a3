#include "engine/render/occlusion.h"

#include <algorithm>
#include <cmath>

#include "engine/texture/opaque_rect.h"

namespace engine {
namespace {

// Past this many hiding rectangles the smallest are not kept: the test stays cheap and only gives
// up some culling.
constexpr std::size_t kMaxCovered = 64;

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

PixelRect pixelsShowing(const MappedCorner& a, const MappedCorner& b, const MappedCorner& d,
                        const PixelRect& uv) {
    const bool bAcross = a.y == b.y;
    const MappedCorner& across = bAcross ? b : d; // a to across runs along x
    const MappedCorner& down = bAcross ? d : b;   // a to down runs along y
    if (a.y != across.y || a.x != down.x) {
        return {};
    }
    constexpr double kEps = 1e-6;
    const double au = double(across.u) - a.u, av = double(across.v) - a.v;
    const double du = double(down.u) - a.u, dv = double(down.v) - a.v;
    const bool uAlongX = std::abs(av) < kEps && std::abs(du) < kEps;
    const bool vAlongX = std::abs(au) < kEps && std::abs(dv) < kEps;
    // Where along one axis (p0 to p1, the coordinate going c0 to c1) it lies within lo..hi.
    auto span = [](double p0, double p1, double c0, double c1, float lo, float hi, float& out0, float& out1) {
        if (std::abs(c1 - c0) < kEps) {
            return false;
        }
        const double from = std::max(double(lo), std::min(c0, c1)),
                     to = std::min(double(hi), std::max(c0, c1));
        if (!(from < to)) {
            return false;
        }
        const double x0 = p0 + (from - c0) / (c1 - c0) * (p1 - p0),
                     x1 = p0 + (to - c0) / (c1 - c0) * (p1 - p0);
        out0 = float(std::min(x0, x1));
        out1 = float(std::max(x0, x1));
        return true;
    };
    PixelRect r;
    bool met = false;
    if (uAlongX) {
        met = span(a.x, across.x, a.u, across.u, uv.x0, uv.x1, r.x0, r.x1) &&
              span(a.y, down.y, a.v, down.v, uv.y0, uv.y1, r.y0, r.y1);
    } else if (vAlongX) {
        met = span(a.x, across.x, a.v, across.v, uv.y0, uv.y1, r.x0, r.x1) &&
              span(a.y, down.y, a.u, down.u, uv.x0, uv.x1, r.y0, r.y1);
    }
    return met ? r : PixelRect{};
}

PixelRect surelyOpaqueUv(const TexelRect& opaque, int w, int h) {
    if (w <= 0 || h <= 0 || opaque.x1 - opaque.x0 <= 2 || opaque.y1 - opaque.y0 <= 2) {
        return {};
    }
    return {float(opaque.x0 + 1) / float(w), float(opaque.y0 + 1) / float(h), float(opaque.x1 - 1) / float(w),
            float(opaque.y1 - 1) / float(h)};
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
    // Largest first: a box meets the rectangles most likely to hide it before the small ones
    // that only cut it into more pieces than the tests allow.
    const auto larger = [](const PixelRect& a, const PixelRect& b) { return a.area() > b.area(); };
    if (covered_.size() == kMaxCovered) {
        if (covered_.back().area() >= whole.area()) {
            return;
        }
        covered_.pop_back();
    }
    covered_.insert(std::upper_bound(covered_.begin(), covered_.end(), whole, larger), whole);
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

void Occlusion::cut(std::vector<PixelRect>& parts, std::size_t maxParts) const {
    std::vector<PixelRect> next;
    for (const PixelRect& hole : covered_) {
        if (parts.empty()) {
            return;
        }
        next.clear();
        for (const PixelRect& p : parts) {
            subtract(p, hole, next);
        }
        if (next.size() <= maxParts) {
            parts.swap(next);
        }
    }
}

} // namespace engine

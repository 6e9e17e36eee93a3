/*
 * Compares two frame plans piece by piece and gathers the pixels that may differ into a few
 * rectangles. findDamage clears the result, pairs up the pieces and hands each one that changed,
 * came or went to a Collector, which boxes it, clips it and merges the box into the caller's list.
 * The Collector's last step must come after every piece is in, since it weighs the summed area
 * against the output. No rectangles with whole unset means nothing needs drawing again.
 */
#include "engine/render/sdl/damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Clips are matched by their rectangles, as the same clip may sit at another index in the other
// plan. A negative index means no clip and equals only itself.
bool sameClip(const FramePlan& a, int ca, const FramePlan& b, int cb) {
    if (ca < 0 || cb < 0) {
        return ca == cb;
    }
    const SDL_Rect &x = a.clips[std::size_t(ca)], &y = b.clips[std::size_t(cb)];
    return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
}

// Same picture, blending, clip and vertices: it paints the same pixels the same way.
bool samePiece(const FramePlan& a, const PlannedPiece& p, const FramePlan& b, const PlannedPiece& q) {
    if (p.blank || q.blank) {
        return p.blank && q.blank; // wherever they are, neither paints anything
    }
    // The counts are compared before the bytes, so memcmp reads no further than either piece's
    // vertices. It looks at the vertices as planned, not at trims, so a piece cut differently by
    // culling still counts as the same.
    return p.texture == q.texture && p.blend == q.blend && p.opaque == q.opaque &&
           p.sourceCount == q.sourceCount && sameClip(a, p.clip, b, q.clip) &&
           std::memcmp(a.vertices.data() + p.source, b.vertices.data() + q.source,
                       p.sourceCount * sizeof(SDL_Vertex)) == 0;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

double areaOf(const SDL_Rect& r) {
    return double(r.w) * double(r.h);
}

// Edges that merely meet count too: x 0 to 10 touches x 10 to 15.
bool touches(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

class Collector {
public:
    Collector(int ow, int oh, Damage& out) : ow_(ow), oh_(oh), out_(out) {}

    // The pixels a piece may touch: its box, a pixel wider each way for the rasteriser's and the
    // filter's edges, inside its clip and the output.
    void add(const FramePlan& plan, const PlannedPiece& piece) {
        const SDL_Vertex* v = plan.vertices.data() + piece.source;
        float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
        for (std::uint32_t i = 1; i < piece.sourceCount; ++i) {
            x0 = std::min(x0, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            x1 = std::max(x1, v[i].position.x);
            y1 = std::max(y1, v[i].position.y);
        }
        if (!(x0 <= x1 && y0 <= y1)) { // not finite: anywhere
            x0 = y0 = 0;
            x1 = float(ow_);
            y1 = float(oh_);
        }
        int left = 0, top = 0, right = ow_, bottom = oh_;
        if (piece.clip >= 0) {
            const SDL_Rect& c = plan.clips[std::size_t(piece.clip)];
            left = c.x, top = c.y, right = c.x + c.w, bottom = c.y + c.h;
        }
        // With no bound in the way, 10.3 to 20.2 becomes 9 to 22. The limit of 1e9 is applied
        // before the conversion, since a float beyond int's range has no defined int value.
        const auto lo = [](float f, int bound) {
            return std::max(bound, int(std::max(-1e9f, std::floor(f))) - 1);
        };
        const auto hi = [](float f, int bound) {
            return std::min(bound, int(std::min(1e9f, std::ceil(f))) + 1);
        };
        const int rx0 = lo(x0, std::max(left, 0)), ry0 = lo(y0, std::max(top, 0));
        const int rx1 = hi(x1, std::min(right, ow_)), ry1 = hi(y1, std::min(bottom, oh_));
        if (rx0 < rx1 && ry0 < ry1) {
            insert({rx0, ry0, rx1 - rx0, ry1 - ry0});
        }
    }

    void finish() {
        // Overlaps count twice here. On a 100 x 100 output, 5000 pixels stay as rectangles and
        // 5001 set whole.
        if (out_.area() * 2 > double(ow_) * double(oh_)) {
            out_.whole = true;
            out_.rects.clear();
        }
    }

private:
    void insert(SDL_Rect r) {
        std::vector<SDL_Rect>& rects = out_.rects;
        // Swallow every rectangle this one touches, then merge down to the limit.
        for (std::size_t i = 0; i < rects.size();) {
            if (touches(rects[i], r)) {
                r = unite(rects[i], r);
                rects[i] = rects.back();
                rects.pop_back();
                // The grown rectangle may now reach ones already passed over, so the search starts
                // again.
                i = 0;
            } else {
                ++i;
            }
        }
        rects.push_back(r);
        while (rects.size() > kMaxDamageRects) {
            std::size_t bi = 0, bj = 1;
            double best = 1e300;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    // Pixels the union adds: two 10 x 10 boxes 10 apart side by side give 300 -
                    // 200 = 100.
                    const double waste =
                        areaOf(unite(rects[i], rects[j])) - areaOf(rects[i]) - areaOf(rects[j]);
                    if (waste < best) {
                        best = waste, bi = i, bj = j;
                    }
                }
            }
            const SDL_Rect merged = unite(rects[bi], rects[bj]);
            // bi is below bj, so removing the last element never moves the one at bi.
            rects[bj] = rects.back();
            rects.pop_back();
            rects[bi] = merged;
        }
    }

    int ow_, oh_;
    Damage& out_;
};

} // namespace

double Damage::area() const {
    double sum = 0;
    for (const SDL_Rect& r : rects) {
        sum += areaOf(r);
    }
    return sum;
}

// Stops at the shorter plan's end, so the result is a valid count for both.
std::size_t firstChanged(const FramePlan& last, const FramePlan& now) {
    const std::size_t n = std::min(last.pieces.size(), now.pieces.size());
    std::size_t i = 0;
    while (i < n && samePiece(last, last.pieces[i], now, now.pieces[i])) {
        ++i;
    }
    return i;
}

void findDamage(const FramePlan& last, const FramePlan& now, int ow, int oh, Damage& out) {
    out.whole = false;
    out.rects.clear();
    Collector damage(ow, oh, out);
    const std::vector<PlannedPiece>&a = last.pieces, &b = now.pieces;
    if (a.size() == b.size()) {
        // The same number of quads: each place on its own.
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!samePiece(last, a[i], now, b[i])) {
                // The old place must show what lay beneath, and the new one the piece itself.
                damage.add(last, a[i]);
                damage.add(now, b[i]);
            }
        }
    } else {
        // Quads came or went: what lies between the common start and the common end.
        const std::size_t head = firstChanged(last, now);
        std::size_t tail = 0;
        // The tail may not reach into the head. Going from A A to A A A, the head is 2 and the
        // tail stays 0, so the third A is added; a tail of 2 would miss it.
        while (tail < a.size() - head && tail < b.size() - head &&
               samePiece(last, a[a.size() - 1 - tail], now, b[b.size() - 1 - tail])) {
            ++tail;
        }
        for (std::size_t i = head; i < a.size() - tail; ++i) {
            damage.add(last, a[i]);
        }
        for (std::size_t i = head; i < b.size() - tail; ++i) {
            damage.add(now, b[i]);
        }
    }
    damage.finish();
}

} // namespace engine

#include "engine/render/sdl/soft_copy.h"

#include <algorithm>
#include <cmath>

namespace engine {

SDL_Vertex softMidpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mix = [](Uint8 p, Uint8 q) { return Uint8((p + q + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

namespace {

// One axis of a quad as the rasteriser sees it: pixel edges, and the texels at them once the
// largest has been taken one off.
struct Axis {
    int lo = 0, size = 0;     // pixels lo .. lo + size
    int texLo = 0, texHi = 0; // texel at the lo edge and at the other
};

// pos0/pos1 are the quad's two coordinates on this axis, tex0/tex1 the picture coordinates there.
Axis axisOf(float pos0, float pos1, float tex0, float tex1, int texels) {
    const int p0 = int(pos0), p1 = int(pos1);
    int t0 = int(tex0 * float(texels)), t1 = int(tex1 * float(texels));
    if (t0 > t1) {
        --t0;
    } else if (t1 > t0) {
        --t1;
    }
    Axis a;
    a.lo = std::min(p0, p1);
    a.size = std::abs(p1 - p0);
    a.texLo = p0 <= p1 ? t0 : t1;
    a.texHi = p0 <= p1 ? t1 : t0;
    return a;
}

// The rasteriser's texel for pixel i of the axis: the exact value at the pixel's centre, rounded
// down.
long long rasterTexel(const Axis& a, int i) {
    const long long twice = 2LL * a.size;
    return (static_cast<long long>(a.texLo) * (twice - (2 * i + 1)) +
            static_cast<long long>(a.texHi) * (2 * i + 1)) /
           twice;
}

// One blit along an axis: output pixels [at, at + pixels) from texels [from, from + width).
struct Run {
    int at, pixels, from, width;
};

// How many pixels from `at` on a blit stepping `step` (16.16) takes the rasteriser's texels, its
// first texel set to agree; `from` is that texel less the blit's first offset.
int matching(const Axis& a, int at, int last, long long step, int& from) {
    from = int(rasterTexel(a, at) - ((step / 2) >> 16));
    int j = 0;
    while (at + j < last && from + ((step / 2 + j * step) >> 16) == rasterTexel(a, at + j)) {
        ++j;
    }
    return j;
}

// Mirrored: SDL blits, then mirrors the whole; one blit, checked pixel by pixel.
bool mirroredRun(const Axis& a, int first, int last, std::vector<Run>& runs) {
    if (first != 0 || last != a.size) {
        return false;
    }
    const int from = a.texHi, width = std::max(1, std::abs(a.texHi - a.texLo));
    const long long step = (static_cast<long long>(width) << 16) / a.size;
    for (int i = 0; i < a.size; ++i) {
        if (from + ((step / 2 + (a.size - 1 - i) * step) >> 16) != rasterTexel(a, i)) {
            return false;
        }
    }
    runs.push_back({a.lo, a.size, from, width});
    return true;
}

// Nearly one texel a pixel (a picture drawn at its own size, which the rasteriser stretches by
// the texel it takes off): a few runs of exactly one, which SDL copies without scaling, several
// times faster than any scaled blit. False (runs left empty) when a few do not do it.
bool oneToOneRuns(const Axis& a, int first, int last, int texels, std::vector<Run>& runs) {
    constexpr std::size_t kMaxOnes = 4;
    for (int at = first; at < last && runs.size() < kMaxOnes;) {
        int from = 0;
        const int pixels = matching(a, at, last, 1LL << 16, from);
        if (pixels == 0 || from < 0 || from + pixels > texels) {
            break;
        }
        runs.push_back({a.lo + at, pixels, from, pixels});
        at += pixels;
        if (at == last) {
            return true;
        }
    }
    runs.clear();
    return false;
}

// Texels a pixel as a fraction p / q.
struct Fraction {
    long long p, q;
};

// The whole axis's fraction, and the convergents of span / size (none of one texel a pixel
// unless those may be used).
std::vector<Fraction> fractionsNear(int span, int size, bool unscaled) {
    std::vector<Fraction> fractions{{std::max(1, span), size}};
    long long num = span, den = size, h0 = 1, h1 = 0, k0 = 0, k1 = 1;
    for (int terms = 0; den != 0 && terms < 12; ++terms) {
        const long long t = num / den;
        const long long h = t * h0 + h1, k = t * k0 + k1;
        if (k > size) {
            break;
        }
        if (h > 0 && (unscaled || h != k)) {
            fractions.push_back({h, k});
        }
        h1 = h0, h0 = h, k1 = k0, k0 = k;
        const long long rest = num % den;
        num = den, den = rest;
    }
    return fractions;
}

// Scaled blits along an axis, each a whole number of periods of one of the fractions.
struct RunFinder {
    const Axis& a;
    int last, texels;
    bool unscaled;
    std::vector<Fraction> fractions;

    // A pixel alone, from its own texel (a blit of two texels onto one pixel takes the second).
    Run lone(int at) const {
        const int texel = int(rasterTexel(a, at));
        return unscaled ? Run{at, 1, texel, 1} : Run{at, 1, texel - 1, 2};
    }

    // The longest blit from `at` among the fractions; else a pixel alone.
    bool longest(int at, Run& best) const {
        best = {at, 0, 0, 0};
        for (const Fraction& f : fractions) {
            const long long step = (f.p << 16) / f.q;
            int from = 0;
            const int periods = matching(a, at, last, step, from) / int(f.q);
            const int pixels = periods * int(f.q), width = periods * int(f.p);
            if (periods > 0 && pixels > best.pixels && from >= 0 && from + width <= texels) {
                best = {at, pixels, from, width};
            }
        }
        if (best.pixels > 0) {
            return true;
        }
        best = lone(at);
        return best.from >= 0;
    }

    // The run to take from `at`: a short one can leave the next start out of step, so a pixel
    // alone first may do better.
    bool next(int at, Run& best) const {
        if (!longest(at, best)) {
            return false;
        }
        Run after{}, afterLone{};
        if (best.pixels < 32 && at + best.pixels < last && longest(at + best.pixels, after) &&
            at + 1 < last) {
            const Run single = lone(at);
            if (single.from >= 0 && longest(at + 1, afterLone) &&
                1 + afterLone.pixels > best.pixels + after.pixels) {
                best = single;
            }
        }
        return true;
    }
};

// Blits whose nearest texels are the rasteriser's on every pixel of the axis; false when a few
// dozen do not do it. A blit steps through the picture in 16.16 fixed point, rounded down, and
// always starts half a step in; the rasteriser steps exactly. Over many pixels the blit falls a
// texel behind, so the axis is cut into runs, each a whole number of periods of a fraction near
// the scale (its continued fraction's convergents), starting where that fraction lines up.
// Only pixels first .. last of the axis are wanted (the rest lies outside the clip).
bool axisRuns(const Axis& a, int first, int last, int texels, bool unscaled, std::vector<Run>& runs,
              bool& flip) {
    constexpr int kMaxRuns = 48;
    runs.clear();
    if (std::min(a.texLo, a.texHi) < 0 || std::max(a.texLo, a.texHi) >= texels) {
        return false;
    }
    flip = a.texHi < a.texLo;
    if (flip) {
        return mirroredRun(a, first, last, runs);
    }
    if (unscaled && oneToOneRuns(a, first, last, texels, runs)) {
        return true;
    }
    const RunFinder finder{a, last, texels, unscaled,
                           fractionsNear(std::abs(a.texHi - a.texLo), a.size, unscaled)};
    for (int at = first; at < last;) {
        Run best{};
        if (int(runs.size()) == kMaxRuns || !finder.next(at, best)) {
            return false;
        }
        runs.push_back({a.lo + best.at, best.pixels, best.from, best.width});
        at += best.pixels;
    }
    return true;
}

struct Planner {
    const SoftCopyRules& rules;
    SoftQuad& out;
    bool dropped = false;
    std::vector<Run> runsX{}, runsY{};

    // A safe piece: a blit when one lands exactly, else its two triangles.
    void leaf(const SDL_Vertex& q0, const SDL_Vertex& q1, const SDL_Vertex& q2, const SDL_Vertex& q3) {
        const Axis x = axisOf(q0.position.x, q2.position.x, q0.tex_coord.x, q2.tex_coord.x, rules.texW);
        const Axis y = axisOf(q0.position.y, q2.position.y, q0.tex_coord.y, q2.tex_coord.y, rules.texH);
        if (x.size == 0 || y.size == 0) {
            return; // no pixel centre inside
        }
        // Only what lies inside the clip is blitted: SDL would clip a scaled blit otherwise.
        const SDL_Rect& in = rules.within;
        const int x0 = std::max(x.lo, in.x), x1 = std::min(x.lo + x.size, in.x + in.w);
        const int y0 = std::max(y.lo, in.y), y1 = std::min(y.lo + y.size, in.y + in.h);
        if (x0 >= x1 || y0 >= y1) {
            return; // nothing of it shows
        }
        bool flipX = false, flipY = false;
        // Blits one texel a pixel on both axes may be unwanted: then one axis does without.
        auto fits = [&](bool onesX, bool onesY) {
            if (!axisRuns(x, x0 - x.lo, x1 - x.lo, rules.texW, onesX, runsX, flipX) ||
                !axisRuns(y, y0 - y.lo, y1 - y.lo, rules.texH, onesY, runsY, flipY) ||
                (!rules.flips && (flipX || flipY))) {
                return false;
            }
            for (const Run& rx : runsX) {
                for (const Run& ry : runsY) {
                    if (!rules.unscaled && rx.width == rx.pixels && ry.width == ry.pixels) {
                        return false;
                    }
                }
            }
            // Each blit costs about as much as filling a few hundred pixels as triangles.
            return runsX.size() * runsY.size() <= 1 + std::size_t(x1 - x0) * std::size_t(y1 - y0) / 512;
        };
        const bool exact = fits(true, true) || (!rules.unscaled && (fits(false, true) || fits(true, false)));
        if (!exact) {
            out.triangles.insert(out.triangles.end(), {q0, q1, q2, q0, q2, q3});
            return;
        }
        for (const Run& rx : runsX) {
            for (const Run& ry : runsY) {
                out.copies.push_back({{rx.from, ry.from, rx.width, ry.width},
                                      {rx.at, ry.at, rx.pixels, ry.pixels},
                                      flipX,
                                      flipY});
            }
        }
    }

    // The quad cut as the triangle path cuts each of its halves: into quarters at the midpoints
    // until safe. Both halves of a quad share its bounds, area and texels, so they are cut alike.
    void add(const SDL_Vertex& q0, const SDL_Vertex& q1, const SDL_Vertex& q2, const SDL_Vertex& q3,
             int splits) {
        const SDL_FPoint &p = q0.position, &q = q1.position, &r = q2.position;
        if (std::max(p.x, r.x) < 0 || std::max(p.y, r.y) < 0 || std::min(p.x, r.x) > float(rules.outW) ||
            std::min(p.y, r.y) > float(rules.outH)) {
            return;
        }
        const double area2 =
            std::abs(double(q.x - p.x) * double(r.y - p.y) - double(q.y - p.y) * double(r.x - p.x));
        double texel = 0;
        for (const SDL_Vertex* v : {&q0, &q1, &q2}) {
            texel = std::max({texel, std::abs(double(v->tex_coord.x) * float(rules.texW)),
                              std::abs(double(v->tex_coord.y) * float(rules.texH))});
        }
        if (area2 * (texel + 1) < kSoftwareTexelAreaLimit) {
            leaf(q0, q1, q2, q3);
            return;
        }
        if (splits == kSoftwareMaxSplits || !std::isfinite(area2) || !(texel <= kSoftwareMaxTexel)) {
            dropped = true;
            return;
        }
        const SDL_Vertex m01 = softMidpoint(q0, q1), m12 = softMidpoint(q1, q2), m23 = softMidpoint(q2, q3),
                         m30 = softMidpoint(q3, q0), mid = softMidpoint(q2, q0);
        add(q0, m01, mid, m30, splits + 1);
        add(m01, q1, m12, mid, splits + 1);
        add(mid, m12, q2, m23, splits + 1);
        add(m30, mid, m23, q3, splits + 1);
    }
};

// Picture coordinates that change along one axis each: no quarter turn.
bool unturned(const SDL_Vertex* c[4]) {
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex &a = *c[i], &b = *c[(i + 1) % 4];
        const bool across = a.position.y == b.position.y, down = a.position.x == b.position.x;
        if (across == down || (across && a.tex_coord.y != b.tex_coord.y) ||
            (down && a.tex_coord.x != b.tex_coord.x)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool planSoftCopies(const SDL_Vertex* quad, const SoftCopyRules& rules, SoftQuad& out) {
    out.copies.clear();
    out.triangles.clear();
    const SDL_Vertex* corners[4] = {&quad[0], &quad[1], &quad[2], &quad[5]};
    if (rules.texW <= 0 || rules.texH <= 0 || !unturned(corners)) {
        return false;
    }
    Planner planner{rules, out};
    planner.add(quad[0], quad[1], quad[2], quad[5], 0);
    return !planner.dropped;
}

bool softFillRect(const SDL_Vertex* quad, SDL_Rect& out) {
    constexpr float kFar = 1e7f; // far past any output; whole pixels beyond are bad input
    for (const SDL_Vertex* v : {&quad[0], &quad[2]}) {
        if (!(std::abs(v->position.x) < kFar) || !(std::abs(v->position.y) < kFar)) {
            return false;
        }
    }
    const int x0 = int(quad[0].position.x), x1 = int(quad[2].position.x);
    const int y0 = int(quad[0].position.y), y1 = int(quad[2].position.y);
    out = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    return out.w > 0 && out.h > 0;
}

} // namespace engine

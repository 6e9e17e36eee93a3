#include "engine/render/sdl/frame_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/texture/texture.h"

namespace engine {
namespace {

// A partly hidden quad is cut into at most this many rectangles that still show.
constexpr std::size_t kMaxTrimParts = 16;

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool samePoint(const SDL_FPoint& a, const SDL_FPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// Whether six vertices in quad order (c0 c1 c2, c0 c2 c3) make an axis-aligned rectangle of one
// colour whose picture coordinates vary evenly across it, so any part of it can be cut out.
bool isEvenRect(const SDL_Vertex* v) {
    const SDL_FPoint &p0 = v[0].position, &p1 = v[1].position, &p2 = v[2].position, &p3 = v[5].position;
    if (!samePoint(v[3].position, p0) || !samePoint(v[4].position, p2)) {
        return false;
    }
    for (int i = 1; i < 6; ++i) {
        if (!sameColour(v[i].color, v[0].color)) {
            return false;
        }
    }
    const bool across = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x;
    const bool down = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y;
    if (!across && !down) {
        return false;
    }
    // The fourth corner's uv follows from the other three (a parallelogram in the picture).
    const SDL_FPoint &t0 = v[0].tex_coord, &t1 = v[1].tex_coord, &t2 = v[2].tex_coord, &t3 = v[5].tex_coord;
    constexpr float kEps = 1e-6f;
    return std::abs(t1.x + t3.x - t0.x - t2.x) < kEps && std::abs(t1.y + t3.y - t0.y - t2.y) < kEps;
}

double triangleArea(const SDL_Vertex* v, std::uint32_t count) {
    double area = 0;
    for (std::uint32_t i = 0; i + 2 < count; i += 3) {
        const SDL_FPoint &a = v[i].position, &b = v[i + 1].position, &c = v[i + 2].position;
        area += std::abs(double(b.x - a.x) * double(c.y - a.y) - double(b.y - a.y) * double(c.x - a.x)) / 2;
    }
    return area;
}

MappedCorner corner(const SDL_Vertex& c) {
    return {c.position.x, c.position.y, c.tex_coord.x, c.tex_coord.y};
}

// Whether an even rectangle's picture coordinates change along both of its sides, so the part
// showing given ones can be found (a single texel stretched out cannot).
bool showsEvenly(const SDL_Vertex* v) {
    constexpr float kAll = 1e9f;
    return !pixelsShowing(corner(v[0]), corner(v[1]), corner(v[5]), {-kAll, -kAll, kAll, kAll}).empty();
}

// Appends the part `part` of the even rectangle v as a quad, its picture coordinates and colour
// taken from the same mapping.
void addPart(const SDL_Vertex* v, const PixelRect& part, std::vector<SDL_Vertex>& out) {
    const SDL_FPoint &p0 = v[0].position, &p1 = v[1].position, &p3 = v[5].position;
    const SDL_FPoint &t0 = v[0].tex_coord, &t1 = v[1].tex_coord, &t3 = v[5].tex_coord;
    const double e1x = double(p1.x) - p0.x, e1y = double(p1.y) - p0.y;
    const double e2x = double(p3.x) - p0.x, e2y = double(p3.y) - p0.y;
    const double l1 = e1x * e1x + e1y * e1y, l2 = e2x * e2x + e2y * e2y;
    auto at = [&](float x, float y) {
        const double dx = double(x) - p0.x, dy = double(y) - p0.y;
        const double s = l1 > 0 ? (dx * e1x + dy * e1y) / l1 : 0;
        const double t = l2 > 0 ? (dx * e2x + dy * e2y) / l2 : 0;
        return SDL_Vertex{{x, y},
                          v[0].color,
                          {float(t0.x + s * (double(t1.x) - t0.x) + t * (double(t3.x) - t0.x)),
                           float(t0.y + s * (double(t1.y) - t0.y) + t * (double(t3.y) - t0.y))}};
    };
    const SDL_Vertex a = at(part.x0, part.y0), b = at(part.x1, part.y0), c = at(part.x1, part.y1),
                     d = at(part.x0, part.y1);
    out.insert(out.end(), {a, b, c, a, c, d});
}

} // namespace

PixelRect toPixelRect(const SDL_Rect& r) {
    return {float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)};
}

SDL_Rect rectOverlap(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect pixelBounds(const SDL_Vertex* v, std::uint32_t count) {
    PixelRect r{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (std::uint32_t i = 1; i < count; ++i) {
        r.x0 = std::min(r.x0, v[i].position.x);
        r.y0 = std::min(r.y0, v[i].position.y);
        r.x1 = std::max(r.x1, v[i].position.x);
        r.y1 = std::max(r.y1, v[i].position.y);
    }
    return r;
}

void planFrame(const DrawList& list, Size designSize, int ow, int oh, const TextureLookup& lookup,
               FramePlan& out) {
    out.vertices.clear();
    out.trims.clear();
    out.clips.clear();
    out.pieces.clear();
    out.uvRects.clear();
    out.covers.clear();
    addToPlan(list, designSize, ow, oh, lookup, out);
}

namespace {

// A clip pushed in design points, as whole output pixels inside the clip around it.
SDL_Rect clipInPixels(const Rect& r, float sx, float sy, int oh, const SDL_Rect& outer) {
    const int x0 = int(std::lround(r.minX() * sx)), x1 = int(std::lround(r.maxX() * sx));
    const int y0 = oh - int(std::lround(r.maxY() * sy)), y1 = oh - int(std::lround(r.minY() * sy));
    const SDL_Rect px{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return rectOverlap(px, outer);
}

// Every vertex at no opacity, blended or added: the command leaves every pixel as it was.
bool fadedOut(const DrawCommand& cmd) {
    if (cmd.blend != BlendMode::Alpha && cmd.blend != BlendMode::Additive) {
        return false;
    }
    return std::all_of(cmd.vertices.begin(), cmd.vertices.end(),
                       [](const Vertex& v) { return v.color.a == 0; });
}

// What is known of a command's picture before its quads are looked at.
struct PictureFacts {
    PlannedTexture texture;
    bool opaque = true;        // flat colour, or a picture opaque throughout
    RectSpan opaqueUv;         // otherwise, where it surely is
    RectSpan shownUv;          // where it draws anything, when not everywhere
    int blackAlpha = -1;       // a picture of one colour, black, at this opacity
    bool showsNothing = false; // every pixel clear, blended: it changes nothing
    int width = 0, height = 0; // the picture's, in texels
};

PictureFacts pictureFacts(const DrawCommand& cmd, const PlannedTexture& texture,
                          std::vector<PixelRect>& uvRects) {
    PictureFacts facts;
    facts.texture = texture;
    facts.opaque = !cmd.texture || texture.opaque;
    if (cmd.texture) {
        facts.width = int(cmd.texture->size().width);
        facts.height = int(cmd.texture->size().height);
    }
    if (facts.opaque) {
        return facts;
    }
    const int w = int(cmd.texture->size().width), h = int(cmd.texture->size().height);
    Color4 colour;
    if (cmd.texture->isUniform(colour) && colour.r == 0 && colour.g == 0 && colour.b == 0) {
        facts.blackAlpha = colour.a;
    }
    if (cmd.blend != BlendMode::Additive) {
        facts.opaqueUv.first = std::uint32_t(uvRects.size());
        for (const TexelRect& opaque : cmd.texture->opaqueRects()) {
            const PixelRect uv = surelyOpaqueUv(opaque, w, h);
            if (!uv.empty()) {
                uvRects.push_back(uv);
            }
        }
        facts.opaqueUv.count = std::uint32_t(uvRects.size()) - facts.opaqueUv.first;
    }
    // Blending weighs a picture's clear pixels by their alpha, 0, and adds nothing of them;
    // premultiplied pictures may keep a colour there, so theirs are not left out.
    if (cmd.blend == BlendMode::Alpha || cmd.blend == BlendMode::Additive) {
        const std::vector<TexelRect>& shown = cmd.texture->shownRects();
        facts.showsNothing = shown.empty();
        if (!(shown.size() == 1 && shown[0].area() == (long long)w * h)) {
            facts.shownUv.first = std::uint32_t(uvRects.size());
            for (const TexelRect& r : shown) {
                uvRects.push_back({float(r.x0) / float(w), float(r.y0) / float(h), float(r.x1) / float(w),
                                   float(r.y1) / float(h)});
            }
            facts.shownUv.count = std::uint32_t(uvRects.size()) - facts.shownUv.first;
        }
    }
    return facts;
}

// Whether an even rectangle of a w x h picture shows it texel for pixel with texel centres on
// pixel centres: its picture coordinates, in texels, change by one a pixel along one pixel axis
// and not along the other, each way, and the first pixel's centre lands on a texel's centre.
bool texelForPixel(const SDL_Vertex* v, int w, int h) {
    if (w <= 0 || h <= 0) {
        return false;
    }
    const SDL_Vertex &a = v[0], &b = v[1], &d = v[5];
    // Texel coordinates against pixels along a -> b and a -> d, one of them along x.
    const double e1x = double(b.position.x) - a.position.x, e1y = double(b.position.y) - a.position.y;
    const double e2x = double(d.position.x) - a.position.x, e2y = double(d.position.y) - a.position.y;
    const double s1 = (double(b.tex_coord.x) - a.tex_coord.x) * w,
                 t1 = (double(b.tex_coord.y) - a.tex_coord.y) * h;
    const double s2 = (double(d.tex_coord.x) - a.tex_coord.x) * w,
                 t2 = (double(d.tex_coord.y) - a.tex_coord.y) * h;
    const double det = e1x * e2y - e1y * e2x;
    if (std::abs(det) < 1e-9) {
        return false;
    }
    // The mapping's matrix: (s, t) change by (m00 dx + m01 dy, m10 dx + m11 dy).
    const double m00 = (s1 * e2y - s2 * e1y) / det, m01 = (s2 * e1x - s1 * e2x) / det;
    const double m10 = (t1 * e2y - t2 * e1y) / det, m11 = (t2 * e1x - t1 * e2x) / det;
    constexpr double kEps = 1e-4;
    const auto is = [](double x, double want) { return std::abs(std::abs(x) - want) < kEps; };
    const bool straight = is(m00, 1) && is(m01, 0) && is(m10, 0) && is(m11, 1);
    const bool turned = is(m00, 0) && is(m01, 1) && is(m10, 1) && is(m11, 0);
    if (!straight && !turned) {
        return false;
    }
    // The texel under pixel (0, 0)'s centre, less a half: whole when centres meet.
    const double dx = 0.5 - a.position.x, dy = 0.5 - a.position.y;
    const double s = double(a.tex_coord.x) * w + m00 * dx + m01 * dy - 0.5;
    const double t = double(a.tex_coord.y) * h + m10 * dx + m11 * dy - 0.5;
    constexpr double kCentre = 1e-3;
    return std::abs(s - std::round(s)) < kCentre && std::abs(t - std::round(t)) < kCentre;
}

// The piece of `step` vertices from `at` (already converted to pixels).
PlannedPiece pieceAt(const FramePlan& out, std::uint32_t at, std::uint32_t step, int clip, BlendMode blend,
                     const PictureFacts& facts) {
    PlannedPiece piece;
    piece.texture = facts.texture.texture;
    piece.blend = blend;
    piece.clip = clip;
    piece.first = piece.source = at;
    piece.count = piece.sourceCount = step;
    const SDL_Vertex* v = out.vertices.data() + at;
    bool alphaFull = true, alphaNone = true;
    for (std::uint32_t i = 0; i < step; ++i) {
        alphaFull = alphaFull && v[i].color.a == 255;
        alphaNone = alphaNone && v[i].color.a == 0;
    }
    piece.faded =
        (alphaNone || facts.showsNothing) && (blend == BlendMode::Alpha || blend == BlendMode::Additive);
    piece.opaque = blend == BlendMode::None || (blend != BlendMode::Additive && facts.opaque && alphaFull);
    piece.rect = step == 6 && isEvenRect(v);
    if (piece.rect) {
        piece.shownUv = facts.shownUv;
    }
    if (!piece.opaque && piece.rect && alphaFull) {
        piece.opaqueUv = facts.opaqueUv;
    }
    piece.area = triangleArea(v, step);
    piece.unit = piece.rect && piece.texture && texelForPixel(v, facts.width, facts.height);
    const SDL_Color& c = v[0].color;
    if (piece.rect && blend == BlendMode::Alpha && !piece.opaque) {
        if (!piece.texture && c.r == 0 && c.g == 0 && c.b == 0) {
            piece.veil = c.a;
        } else if (piece.texture && facts.blackAlpha >= 0) {
            piece.veil = std::uint8_t((facts.blackAlpha * c.a + 127) / 255);
        }
    }
    return piece;
}

} // namespace

void addToPlan(const DrawList& list, Size designSize, int ow, int oh, const TextureLookup& lookup,
               FramePlan& out) {
    // Exact fit, each axis on its own; design y grows upwards, pixel rows downwards.
    const float sx = float(ow) / designSize.width, sy = float(oh) / designSize.height;
    std::vector<int> stack; // open clips, innermost last
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.kind == DrawCommand::Kind::PushClip) {
            const SDL_Rect outer =
                stack.empty() ? SDL_Rect{0, 0, ow, oh} : out.clips[std::size_t(stack.back())];
            out.clips.push_back(clipInPixels(cmd.clip, sx, sy, oh, outer));
            stack.push_back(int(out.clips.size()) - 1);
            continue;
        }
        if (cmd.kind == DrawCommand::Kind::PopClip) {
            if (!stack.empty()) {
                stack.pop_back();
            }
            continue;
        }
        const int clip = stack.empty() ? -1 : stack.back();
        if (cmd.vertices.empty() ||
            (clip >= 0 && (out.clips[std::size_t(clip)].w <= 0 || out.clips[std::size_t(clip)].h <= 0))) {
            continue;
        }
        // Drawn at no opacity, a picture changes no pixel: it goes as the flat colour it then is,
        // and is neither decoded nor uploaded while it stays so (hidden thumbnails, cleaned dirt).
        PlannedTexture texture;
        if (cmd.texture && !fadedOut(cmd)) {
            texture = lookup(cmd.texture);
            if (!texture.texture) {
                continue;
            }
        }
        const auto first = std::uint32_t(out.vertices.size());
        for (const Vertex& v : cmd.vertices) {
            out.vertices.push_back({{v.position.x * sx, float(oh) - v.position.y * sy},
                                    {v.color.r, v.color.g, v.color.b, v.color.a},
                                    {v.uv.x, v.uv.y}});
        }
        const auto count = std::uint32_t(cmd.vertices.size());
        // Each quad a piece of its own, so each can be culled on its own.
        const std::uint32_t step = count % 6 == 0 ? 6 : count;
        const PictureFacts facts = texture.texture ? pictureFacts(cmd, texture, out.uvRects) : PictureFacts{};
        const PixelRect within =
            clip < 0 ? PixelRect{0, 0, float(ow), float(oh)} : toPixelRect(out.clips[std::size_t(clip)]);
        for (std::uint32_t at = first; at < first + count; at += step) {
            PlannedPiece& piece = out.pieces.emplace_back(pieceAt(out, at, step, clip, cmd.blend, facts));
            const PixelRect box = pixelBounds(out.vertices.data() + at, step);
            piece.blank = piece.faded || !(box.x0 < within.x1 && within.x0 < box.x1 && box.y0 < within.y1 &&
                                           within.y0 < box.y1);
        }
    }
}

namespace {

bool wholePixels(const PixelRect& r) {
    return r.x0 == std::floor(r.x0) && r.y0 == std::floor(r.y0) && r.x1 == std::floor(r.x1) &&
           r.y1 == std::floor(r.y1);
}

bool holds(const PixelRect& outer, const PixelRect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// The piece drawn as those parts of the even rectangle v (its whole quad), in trims.
void drawAsParts(FramePlan& plan, PlannedPiece& piece, const SDL_Vertex* v,
                 const std::vector<PixelRect>& parts) {
    piece.first = std::uint32_t(plan.trims.size());
    piece.count = std::uint32_t(parts.size() * 6);
    piece.trimmed = true;
    piece.area = 0;
    for (const PixelRect& part : parts) {
        addPart(v, part, plan.trims);
        piece.area += part.area();
    }
}

// A piece drawn darker by a veil of opacity a over it: its colour times (1 - a), rounded, as
// blending black over it gives.
void darken(FramePlan& plan, PlannedPiece& piece, std::uint8_t a) {
    const std::uint32_t keep = 255u - a;
    const bool wasTrimmed = piece.trimmed;
    const std::uint32_t from = piece.first, count = piece.count;
    piece.first = std::uint32_t(plan.trims.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        SDL_Vertex vertex = wasTrimmed ? plan.trims[from + i] : plan.vertices[from + i];
        vertex.color.r = std::uint8_t((vertex.color.r * keep + 127) / 255);
        vertex.color.g = std::uint8_t((vertex.color.g * keep + 127) / 255);
        vertex.color.b = std::uint8_t((vertex.color.b * keep + 127) / 255);
        plan.trims.push_back(vertex);
    }
    piece.trimmed = true;
    piece.darkened = true;
}

// A veil straight over an opaque quad below that it wholly covers: the quad is drawn darker, and
// the veil keeps only the parts outside it. The quad must fill whole pixels, so that the two meet
// without a seam. False when they do not fit.
bool liftVeil(FramePlan& plan, PlannedPiece& veil, PlannedPiece& below) {
    if (!below.opaque || !below.rect || below.blend == BlendMode::Additive || below.darkened ||
        !wholePixels(below.drawn) || !holds(veil.drawn, below.drawn)) {
        return false;
    }
    darken(plan, below, veil.veil);
    // The veil around it: each quad it draws now, less the quad below.
    const std::vector<SDL_Vertex>& from = veil.trimmed ? plan.trims : plan.vertices;
    std::vector<PixelRect> left;
    for (std::uint32_t q = 0; q + 6 <= veil.count; q += 6) {
        subtract(pixelBounds(from.data() + veil.first + q, 6), below.drawn, left);
    }
    if (left.empty()) {
        veil.hidden = true;
        return true;
    }
    drawAsParts(plan, veil, plan.vertices.data() + veil.source, left);
    return true;
}

// Veils straight over opaque quads drawn as those quads darker, the topmost first. (A veil over
// translucent pictures stays: darkening each would round colours in another order than blending
// does, up to two steps off.)
void liftVeils(FramePlan& plan, FrameStats& stats) {
    for (std::size_t at = plan.pieces.size(); at-- > 0;) {
        PlannedPiece& veil = plan.pieces[at];
        if (veil.veil == 0 || !veil.rect || veil.hidden) {
            continue;
        }
        std::size_t below = at;
        while (below > 0 && plan.pieces[below - 1].hidden) {
            --below;
        }
        if (below > 0 && liftVeil(plan, veil, plan.pieces[below - 1])) {
            ++(veil.hidden ? stats.culled : stats.trimmed);
        }
    }
}

} // namespace

void cullHidden(FramePlan& plan, int ow, int oh, bool trim, Occlusion& occlusion, FrameStats& stats) {
    occlusion.clear();
    plan.covers.clear();
    const PixelRect screen{0, 0, float(ow), float(oh)};
    std::vector<PixelRect> parts;
    for (auto it = plan.pieces.rbegin(); it != plan.pieces.rend(); ++it) {
        PlannedPiece& piece = *it;
        const SDL_Vertex* v = plan.vertices.data() + piece.first;
        const PixelRect whole = pixelBounds(v, piece.count);
        PixelRect within = screen; // the pixels it may touch: the output, within its clip
        if (piece.clip >= 0) {
            within = intersection(within, toPixelRect(plan.clips[std::size_t(piece.clip)]));
        }
        within = intersection(within, whole);
        // Only the parts that show picture coordinates inside shownUv draw anything.
        parts.clear();
        if (piece.rect && piece.shownUv.count > 0 && showsEvenly(v)) {
            for (std::uint32_t i = 0; i < piece.shownUv.count; ++i) {
                const PixelRect& uv = plan.uvRects[piece.shownUv.first + i];
                const PixelRect part =
                    intersection(within, pixelsShowing(corner(v[0]), corner(v[1]), corner(v[5]), uv));
                if (!part.empty()) {
                    parts.push_back(part);
                }
            }
        } else if (!within.empty()) {
            parts.push_back(within);
        }
        const bool allHidden = std::all_of(parts.begin(), parts.end(),
                                           [&](const PixelRect& part) { return occlusion.hides(part); });
        if (parts.empty() || piece.faded || allHidden) {
            piece.hidden = true;
            ++stats.culled;
            continue;
        }
        PixelRect area = parts[0];
        for (const PixelRect& part : parts) {
            area = {std::min(area.x0, part.x0), std::min(area.y0, part.y0), std::max(area.x1, part.x1),
                    std::max(area.y1, part.y1)};
        }
        // What lies off the output or outside the clip is never filled.
        piece.area = std::min(piece.area, double(within.area()));
        if (trim && piece.rect) {
            occlusion.cut(parts, std::max(kMaxTrimParts, parts.size() * 2));
            if (!(parts.size() == 1 && parts[0].area() == whole.area())) {
                drawAsParts(plan, piece, v, parts);
                ++stats.trimmed;
            }
        }
        piece.drawn = area;
        piece.covers = {std::uint32_t(plan.covers.size()), 0};
        if (piece.opaque && piece.rect) {
            plan.covers.push_back(area);
        } else if (piece.rect) {
            // A picture with transparent edges hides what lies below its opaque middle.
            for (std::uint32_t i = 0; i < piece.opaqueUv.count; ++i) {
                const PixelRect& uv = plan.uvRects[piece.opaqueUv.first + i];
                const PixelRect inner =
                    intersection(area, pixelsShowing(corner(v[0]), corner(v[1]), corner(v[5]), uv));
                if (!inner.empty()) {
                    plan.covers.push_back(inner);
                }
            }
        }
        piece.covers.count = std::uint32_t(plan.covers.size()) - piece.covers.first;
        for (std::uint32_t i = 0; i < piece.covers.count; ++i) {
            occlusion.addOpaque(plan.covers[piece.covers.first + i]);
        }
    }
    if (trim) {
        liftVeils(plan, stats);
    }
}

void cullInside(const FramePlan& plan, const PixelRect& region, Occlusion& occlusion,
                std::vector<char>& skip) {
    occlusion.clear();
    skip.assign(plan.pieces.size(), 0);
    for (std::size_t i = plan.pieces.size(); i-- > 0;) {
        const PlannedPiece& piece = plan.pieces[i];
        if (piece.hidden) {
            continue;
        }
        const PixelRect inside = intersection(piece.drawn, region);
        if (inside.empty() || occlusion.hides(inside)) {
            skip[i] = 1;
            continue;
        }
        for (std::uint32_t c = 0; c < piece.covers.count; ++c) {
            const PixelRect covers = intersection(plan.covers[piece.covers.first + c], region);
            if (!covers.empty()) {
                occlusion.addOpaque(covers);
            }
        }
    }
}

} // namespace engine

/*
 * Replays the engine's draw lists with direct SDL calls, as triangles in geometry() or as rotated
 * rectangle copies in copy(). Both call begin() first to measure and clear the target, then walk
 * the commands in order, passing all that are not triangles to a clip stack made for that frame.
 * Whatever copy() cannot express as a rectangle goes through triangles(), so both ways share the
 * texture cache and scratch buffers. SDL textures are made on first use and freed in the
 * destructor, so the SDL renderer has to outlive this object. Presenting the frame is left to the
 * caller.
 */
#include "benchmarks/peers/bare_sdl.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sdl/sdl_blend.h"
#include "engine/render/sdl/soft_copy.h"

namespace peers {

using namespace engine;

namespace {

// Squared distance: enough to find the longest side, and it needs no root.
float length2(SDL_FPoint a, SDL_FPoint b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Halves a triangle across its longest side until SDL can map every piece. Depth-limited: a
// triangle far larger than any picture on screen is dropped rather than cut forever.
void cutInHalves(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int tw, int th,
                 std::vector<SDL_Vertex>& out, int depth = 0) {
    const SDL_Vertex tri[3] = {a, b, c};
    if (!unsafeForSoftware(tri, tw, th)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (depth == 32) {
        return;
    }
    const float ab = length2(a.position, b.position), bc = length2(b.position, c.position),
                ca = length2(c.position, a.position);
    // Both halves keep the corner order of the whole and share the new point m. On a tie the
    // earlier side is cut. Each cut halves the area, which brings the pieces under the limit.
    if (ab >= bc && ab >= ca) {
        const SDL_Vertex m = softMidpoint(a, b);
        cutInHalves(a, m, c, tw, th, out, depth + 1);
        cutInHalves(m, b, c, tw, th, out, depth + 1);
    } else if (bc >= ca) {
        const SDL_Vertex m = softMidpoint(b, c);
        cutInHalves(a, b, m, tw, th, out, depth + 1);
        cutInHalves(a, m, c, tw, th, out, depth + 1);
    } else {
        const SDL_Vertex m = softMidpoint(c, a);
        cutInHalves(a, b, m, tw, th, out, depth + 1);
        cutInHalves(m, b, c, tw, th, out, depth + 1);
    }
}

} // namespace

// Tests twice the area times the largest texture coordinate in texels against 2^30. With a
// 128-texel texture and uvs up to 1, a right triangle with legs of 2,000 pixels gives 4 *
// 4,000,000 * 129, about 2.06 billion, and is unsafe. Half of it gives about 1.03 billion and
// passes.
bool unsafeForSoftware(const SDL_Vertex* v, int texW, int texH) {
    const SDL_FPoint &p = v[0].position, &q = v[1].position, &r = v[2].position;
    const double area2 =
        std::abs(double(q.x - p.x) * double(r.y - p.y) - double(q.y - p.y) * double(r.x - p.x));
    // Absolute values, so uvs that are negative or beyond 1 count by their distance from zero.
    double texel = 0;
    for (int i = 0; i < 3; ++i) {
        texel = std::max(
            {texel, std::abs(double(v[i].tex_coord.x) * texW), std::abs(double(v[i].tex_coord.y) * texH)});
    }
    // Half pixels: the area counts four times; half the limit leaves room for SDL's rounding.
    return 4 * area2 * (texel + 1) >= double(1u << 30);
}

BareSdl::~BareSdl() {
    for (auto& [t, sdl] : textures_) {
        SDL_DestroyTexture(sdl);
    }
}

void BareSdl::begin() {
    // Read anew each frame, so the map and the clip stack follow a target whose size has changed.
    SDL_GetRendererOutputSize(r_, &ow_, &oh_);
    map_ = PixelMap(ow_, oh_);
    unsafe_ = 0;
    // A clip left over from the previous frame would otherwise cut whatever is drawn before the
    // first clip command.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
}

void BareSdl::clip(const DrawCommand& c, ClipStack& clips) {
    clips.apply(c);
    // SDL holds a single clip rectangle, so the top of the stack is handed over after each change;
    // null turns clipping off.
    SDL_RenderSetClipRect(r_, clips.empty() ? nullptr : &clips.top());
}

void BareSdl::geometry(const Frame& f) {
    begin();
    ClipStack clips(ow_, oh_);
    for (const DrawCommand& c : f.list.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) {
            clip(c, clips);
        } else if (!c.vertices.empty()) {
            triangles(c, texture(c.texture), c.vertices.data(), c.vertices.size());
        }
    }
}

void BareSdl::triangles(const DrawCommand& c, SDL_Texture* t, const Vertex* v, std::size_t n) {
    verts_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        verts_.push_back({map_(v[i].position),
                          {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                          {v[i].uv.x, v[i].uv.y}});
    }
    // SDL takes the blend mode from the texture if there is one and from the renderer's draw mode
    // if not, so it is set on whichever applies.
    const SDL_BlendMode blend = sdlBlendMode(c.blend);
    if (t) {
        SDL_SetTextureBlendMode(t, blend);
        // The vertices carry the colour here, while copyQuad leaves its own tint on the same
        // cached texture.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetRenderDrawBlendMode(r_, blend);
    }
    const std::vector<SDL_Vertex>* draw = &verts_;
    if (t) {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        pieces_.clear();
        // Pieces are added in the order of their triangles, since overlapping translucent ones
        // depend on it. Unsafe triangles are counted even when cutUnsafe_ is off and the uncut
        // list is drawn.
        for (std::size_t i = 0; i + 2 < verts_.size(); i += 3) {
            if (!unsafeForSoftware(&verts_[i], tw, th)) {
                pieces_.insert(pieces_.end(), verts_.begin() + long(i), verts_.begin() + long(i) + 3);
                continue;
            }
            ++unsafe_;
            cutInHalves(verts_[i], verts_[i + 1], verts_[i + 2], tw, th, pieces_);
        }
        if (cutUnsafe_) {
            draw = &pieces_;
        }
    }
    SDL_RenderGeometry(r_, t, draw->data(), int(draw->size()), nullptr, 0);
}

void BareSdl::copy(const Frame& f) {
    begin();
    ClipStack clips(ow_, oh_);
    for (const DrawCommand& c : f.list.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) {
            clip(c, clips);
            continue;
        }
        SDL_Texture* t = texture(c.texture);
        const std::size_t n = c.vertices.size();
        if (!t || n % 6 != 0) {
            // Flat colour and shapes that are not quads have no copy: they go as triangles.
            if (n > 0) {
                triangles(c, t, c.vertices.data(), n);
            }
            continue;
        }
        SDL_SetTextureBlendMode(t, sdlBlendMode(c.blend));
        for (std::size_t i = 0; i < n; i += 6) {
            if (!copyQuad(t, &c.vertices[i])) {
                triangles(c, t, &c.vertices[i], 6);
                SDL_SetTextureBlendMode(t, sdlBlendMode(c.blend));
            }
        }
    }
}

// A quad as the draw list lays it out (bl, br, tr, bl, tr, tl): its size, turn and mirroring
// from the corners, its part of the picture and its flips from the uvs.
bool BareSdl::copyQuad(SDL_Texture* t, const Vertex* q) {
    // The two triangles must repeat the shared corners exactly. If they do not, the six vertices
    // are no quad of this layout and the caller draws them as triangles.
    if (q[3].position.x != q[0].position.x || q[3].position.y != q[0].position.y ||
        q[4].position.x != q[2].position.x || q[4].position.y != q[2].position.y) {
        return false;
    }
    const SDL_FPoint bl = map_(q[0].position), br = map_(q[1].position), tl = map_(q[5].position);
    const float e1x = br.x - bl.x, e1y = br.y - bl.y, e2x = tl.x - bl.x, e2y = tl.y - bl.y;
    const float w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
    // Cross product of the bottom and left edges. An upright quad with bl (0, 10), br (10, 10) and
    // tl (0, 0) gives 10 * -10 = -100, so it is not mirrored.
    const bool mirrored = e1x * e2y - e1y * e2x > 0; // pixel rows grow downwards
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    const float u0 = q[0].uv.x, u1 = q[1].uv.x, vTop = q[5].uv.y, vBottom = q[0].uv.y;
    // The uvs become whole texels: u from 0.25 to 0.5 on a 128-texel picture gives x = 32 and
    // width 32. Taking the minimum and the absolute difference keeps the rectangle positive;
    // direction is handled by the flips.
    const SDL_Rect src{int(std::lround(std::min(u0, u1) * float(tw))),
                       int(std::lround(std::min(vTop, vBottom) * float(th))),
                       int(std::lround(std::abs(u1 - u0) * float(tw))),
                       int(std::lround(std::abs(vBottom - vTop) * float(th)))};
    int flip = SDL_FLIP_NONE;
    if (u1 < u0) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    // Mirroring is expressed as a vertical flip on top of the turn, so a picture already upside
    // down in its uvs cancels it out. A quad mirrored left to right has its bottom edge pointing
    // left: a turn of 180 degrees plus this flip gives the same image.
    if ((vTop > vBottom) != mirrored) {
        flip |= SDL_FLIP_VERTICAL;
    }
    // br and tl are opposite corners, so their midpoint is the centre. SDL turns the rectangle
    // about its centre when given no pivot, so dst is laid out unrotated around that point.
    const float cx = (br.x + tl.x) / 2, cy = (br.y + tl.y) / 2;
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    // With y downwards, atan2 grows clockwise, as SDL's angle does: a bottom edge pointing
    // straight down gives 90.
    const double angle = std::atan2(double(e1y), double(e1x)) * 180 / M_PI;
    // A copy has one tint for the whole quad, so the first corner's colour stands for all of them.
    SDL_SetTextureColorMod(t, q[0].color.r, q[0].color.g, q[0].color.b);
    SDL_SetTextureAlphaMod(t, q[0].color.a);
    SDL_RenderCopyExF(r_, t, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    return true;
}

SDL_Texture* BareSdl::texture(const Texture* t) {
    if (!t) {
        return nullptr;
    }
    // The cache goes by address and uploads once, so later changes to a picture's pixels do not
    // show.
    auto it = textures_.find(t);
    if (it != textures_.end()) {
        return it->second;
    }
    const Image& img = t->image();
    SDL_Texture* sdl = nullptr;
    // SDL_UpdateTexture reads width * height * 4 bytes, so a smaller buffer gets no texture.
    if (img.width > 0 && img.height > 0 &&
        img.rgba.size() >= std::size_t(img.width) * std::size_t(img.height) * 4) {
        sdl = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    }
    if (sdl) {
        SDL_UpdateTexture(sdl, nullptr, img.rgba.data(), img.width * 4);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    }
    // A failure is stored as null too and not tried again; such commands are then drawn as
    // untextured triangles.
    return textures_[t] = sdl;
}

} // namespace peers

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"
#include "engine/render/sdl/sdl_blend.h"
#include "engine/render/sdl/sdl_renderer_state.h"

namespace engine {

namespace {

struct PieceCutter {
    float texW, texH; // texture size in texels
    float outW, outH; // output size in pixels
    std::vector<SDL_Vertex>& out;
    bool dropped = false;

    // Adds the triangle, cut into four at its edge midpoints until each piece is safe. The cut is
    // exact: position, colour and uv are all linear across a triangle.
    void add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int splits) {
        const SDL_FPoint& p = a.position;
        const SDL_FPoint& q = b.position;
        const SDL_FPoint& r = c.position;
        if (std::max({p.x, q.x, r.x}) < 0 || std::max({p.y, q.y, r.y}) < 0 ||
            std::min({p.x, q.x, r.x}) > outW || std::min({p.y, q.y, r.y}) > outH) {
            return; // off the output: nothing to draw
        }
        const double area2 =
            std::abs(double(q.x - p.x) * double(r.y - p.y) - double(q.y - p.y) * double(r.x - p.x));
        double texel = 0;
        for (const SDL_Vertex* v : {&a, &b, &c}) {
            texel = std::max(
                {texel, std::abs(double(v->tex_coord.x) * texW), std::abs(double(v->tex_coord.y) * texH)});
        }
        if (area2 * (texel + 1) < kSoftwareTexelAreaLimit) {
            out.insert(out.end(), {a, b, c});
            return;
        }
        // Past these no piece is safe (or it takes millions of them): drawing would read outside
        // the picture, so it is left out.
        if (splits == kSoftwareMaxSplits || !std::isfinite(area2) || !(texel <= kSoftwareMaxTexel)) {
            dropped = true;
            return;
        }
        const SDL_Vertex ab = softMidpoint(a, b), bc = softMidpoint(b, c), ca = softMidpoint(c, a);
        add(a, ab, ca, splits + 1);
        add(ab, b, bc, splits + 1);
        add(ca, bc, c, splits + 1);
        add(ab, bc, ca, splits + 1);
    }
};

// The triangles of `verts` in safe pieces; false when some were too large even to cut.
bool cutForSoftware(SDL_Texture* texture, const std::vector<SDL_Vertex>& verts, int ow, int oh,
                    std::vector<SDL_Vertex>& pieces) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    pieces.clear();
    PieceCutter cutter{float(tw), float(th), float(ow), float(oh), pieces};
    for (std::size_t i = 0; i + 2 < verts.size(); i += 3) {
        cutter.add(verts[i], verts[i + 1], verts[i + 2], 0);
    }
    return !cutter.dropped;
}

} // namespace

void SdlRenderer::drawInPieces(SDL_Texture* texture, int ow, int oh) {
    if (!cutForSoftware(texture, uploads_->vertices, ow, oh, uploads_->pieces) && !warnedHuge_) {
        warnedHuge_ = true;
        log("renderer: part of a picture drawn far larger than the screen was left out");
    }
    drawTriangles(texture, uploads_->pieces);
}

void SdlRenderer::drawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& pieces) {
    // Without indices SDL's software path merges two triangles that share an edge into one
    // rectangle copy, which loses a quarter turn of the picture. With indices it compares
    // those instead, and ours never repeat.
    std::vector<int>& order = uploads_->order;
    for (int i = int(order.size()); i < int(pieces.size()); ++i) {
        order.push_back(i);
    }
    SDL_RenderGeometry(renderer_, texture, pieces.data(), int(pieces.size()), order.data(),
                       int(pieces.size()));
}

bool SdlRenderer::planCopies(const PlannedPiece& piece, const SDL_Vertex* quad, const SDL_Rect& within,
                             int ow, int oh) {
    // What SDL's software blits do the rasteriser's way (tests/engine/render/soft_copy_test.cpp).
    const bool opaque = piece.opaque && piece.blend != BlendMode::Additive;
    const BlendMode mode = opaque ? BlendMode::None : piece.blend;
    SoftQuad& planned = uploads_->copy;
    uploads_->copyColour = quad[0].color;
    if (!piece.texture) {
        // Flat colour: a filled rectangle blends the same way without blending or when adding.
        // Blended, the rasteriser paints a surface of its own and blits it one pixel a pixel:
        // so does a blit of a picture painted that colour.
        planned.copies.clear();
        planned.triangles.clear();
        SDL_Rect rect{};
        if (!softFillRect(quad, rect)) {
            return false;
        }
        uploads_->paintCopy = mode != BlendMode::None && mode != BlendMode::Additive;
        if (uploads_->paintCopy) {
            rect = rectOverlap(rect, {0, 0, ow, oh});
            if (rect.w <= 0 || rect.h <= 0 || !paintReady(ow, oh, quad[0].color, rect.w, rect.h)) {
                return false;
            }
        }
        planned.copies.push_back({{0, 0, rect.w, rect.h}, rect});
        return true;
    }
    SoftCopyRules rules;
    SDL_QueryTexture(piece.texture, nullptr, nullptr, &rules.texW, &rules.texH);
    rules.outW = ow;
    rules.outH = oh;
    rules.within = within;
    // SDL's software renderer blends a blit of one texel a pixel, and a mirrored one (made
    // through a surface of its own), with a quicker blend when nothing is tinted or faded: up to
    // 2/255 off the rasteriser's. Those go as blits only when they are drawn without blending,
    // added, or tinted or faded.
    const SDL_Color c = quad[0].color;
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    const bool sameBlend = mode == BlendMode::None || mode == BlendMode::Additive || !plain;
    rules.flips = sameBlend;
    rules.unscaled = sameBlend;
    return planSoftCopies(quad, rules, planned) && !planned.copies.empty();
}

bool SdlRenderer::paintReady(int ow, int oh, SDL_Color colour, int w, int h) {
    Uploads& u = *uploads_;
    if (!u.paint || u.paintW != ow || u.paintH != oh) {
        if (u.paint) {
            SDL_DestroyTexture(u.paint);
        }
        // The output's own format: the rasteriser paints its surface in that.
        u.paint = SDL_CreateTexture(renderer_, surface_->format->format, SDL_TEXTUREACCESS_STREAMING, ow, oh);
        u.paintW = ow, u.paintH = oh;
        u.paintedW = u.paintedH = 0;
        if (!u.paint) {
            return false;
        }
        SDL_SetTextureBlendMode(u.paint, SDL_BLENDMODE_BLEND);
    }
    const SDL_Color& p = u.paintColour;
    if (p.r != colour.r || p.g != colour.g || p.b != colour.b || p.a != colour.a) {
        u.paintColour = colour;
        u.paintedW = u.paintedH = 0;
    }
    if (w <= u.paintedW && h <= u.paintedH) {
        return true;
    }
    // Painted from the top-left corner, as far as any piece of this colour has needed.
    const SDL_Rect area{0, 0, std::max(w, u.paintedW), std::max(h, u.paintedH)};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(u.paint, &area, &pixels, &pitch) != 0) {
        return false;
    }
    const Uint32 texel = SDL_MapRGBA(surface_->format, colour.r, colour.g, colour.b, colour.a);
    for (int y = 0; y < area.h; ++y) {
        Uint8* row = static_cast<Uint8*>(pixels) + std::ptrdiff_t(y) * pitch;
        for (int x = 0; x < area.w; ++x) {
            std::memcpy(row + std::ptrdiff_t(x) * 4, &texel, 4);
        }
    }
    SDL_UnlockTexture(u.paint);
    u.paintedW = area.w, u.paintedH = area.h;
    return true;
}

void SdlRenderer::drawCopies(const PlannedPiece& piece) {
    const SoftQuad& planned = uploads_->copy;
    const SDL_Color c = uploads_->copyColour;
    copiesDrawn_ += planned.copies.size();
    stats_.batches += planned.copies.size() + (planned.triangles.empty() ? 0 : 1);
    if (!piece.texture && uploads_->paintCopy) {
        SDL_RenderCopy(renderer_, uploads_->paint, &planned.copies.front().src, &planned.copies.front().dst);
        return;
    }
    if (!piece.texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &planned.copies.front().dst);
        return;
    }
    SDL_SetTextureColorMod(piece.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(piece.texture, c.a);
    for (const SoftCopy& copy : planned.copies) {
        const int flip = (copy.flipX ? SDL_FLIP_HORIZONTAL : 0) | (copy.flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip) {
            SDL_RenderCopyEx(renderer_, piece.texture, &copy.src, &copy.dst, 0, nullptr,
                             SDL_RendererFlip(flip));
        } else {
            SDL_RenderCopy(renderer_, piece.texture, &copy.src, &copy.dst);
        }
    }
    // Triangles take their colour from the vertices.
    SDL_SetTextureColorMod(piece.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(piece.texture, 255);
    if (!planned.triangles.empty()) {
        drawTriangles(piece.texture, planned.triangles);
    }
}

} // namespace engine

#include <SDL.h>
#include <vector>

#include "engine/render/sdl/sdl_blend.h"
#include "engine/render/sdl/sdl_renderer_state.h"

namespace engine {

namespace {

// A piece blended in at no opacity leaves every pixel as it was: SDL's software blends multiply
// by the vertices' alpha first.
bool invisible(const PlannedPiece& piece, const SDL_Vertex* v) {
    if (piece.blend == BlendMode::None) {
        return false;
    }
    for (std::uint32_t i = 0; i < piece.count; ++i) {
        if (v[i].color.a != 0) {
            return false;
        }
    }
    return true;
}

// The pixels of a piece inside region: for a rectangle, each of its quads' inside it; for any
// other shape, its share of what it fills. False when none are.
bool fillInside(const PlannedPiece& piece, const SDL_Vertex* v, const SDL_Rect& region, double& area) {
    const PixelRect r = toPixelRect(region);
    if (piece.rect) {
        area = 0;
        for (std::uint32_t q = 0; q + 6 <= piece.count; q += 6) {
            area += intersection(pixelBounds(v + q, 6), r).area();
        }
        return area > 0;
    }
    const PixelRect box = pixelBounds(v, piece.count);
    const PixelRect inside = intersection(box, r);
    if (inside.empty()) {
        return false;
    }
    area = box.area() > 0 ? piece.area * inside.area() / box.area() : 0;
    return true;
}

} // namespace

struct SdlRenderer::PlanPass {
    const FramePlan& plan;
    int ow = 0, oh = 0;
    const SDL_Rect* region = nullptr;
    int clip = -2;                       // the clip SDL has: a plan clip, -1 for none, -2 unknown
    const PlannedPiece* batch = nullptr; // the piece whose run the vertices gather

    // A piece's clip within the region; false when nothing of it is left.
    bool clipOf(int index, SDL_Rect& out) const {
        if (index < 0) {
            out = region ? *region : SDL_Rect{0, 0, ow, oh};
        } else {
            const SDL_Rect& c = plan.clips[std::size_t(index)];
            out = region ? rectOverlap(c, *region) : c;
        }
        return out.w > 0 && out.h > 0;
    }
};

void SdlRenderer::drawPlan(const FramePlan& plan, int ow, int oh, const SDL_Rect* region,
                           const std::vector<char>* skip) {
    std::vector<SDL_Vertex>& verts = uploads_->vertices;
    verts.clear();
    PlanPass pass{plan, ow, oh, region};
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        const PlannedPiece& piece = plan.pieces[i];
        SDL_Rect within{};
        if (piece.hidden || (skip && (*skip)[i]) || !pass.clipOf(piece.clip, within)) {
            continue;
        }
        const std::vector<SDL_Vertex>& from = piece.trimmed ? plan.trims : plan.vertices;
        const SDL_Vertex* v = from.data() + piece.first;
        const std::uint32_t count = piece.count;
        double area = piece.area;
        if ((copies_ && invisible(piece, v)) || (region && !fillInside(piece, v, within, area))) {
            continue;
        }
        stats_.drawn += 1;
        stats_.filledPixels += area;
        if (copies_ && piece.rect && count == 6 && planCopies(piece, v, within, ow, oh)) {
            // Drawn in order: what the batch holds so far goes first.
            flush(pass);
            pass.batch = nullptr;
            prepare(pass, piece);
            drawCopies(piece);
            continue;
        }
        const PlannedPiece* batch = pass.batch;
        if (batch && (batch->texture != piece.texture || batch->blend != piece.blend ||
                      batch->opaque != piece.opaque || batch->clip != piece.clip)) {
            flush(pass);
        }
        pass.batch = &piece;
        verts.insert(verts.end(), v, v + count);
    }
    flush(pass);
    stats_.screens = ow > 0 && oh > 0 ? stats_.filledPixels / (double(ow) * double(oh)) : 0;
}

void SdlRenderer::prepare(PlanPass& pass, const PlannedPiece& piece) {
    if (piece.clip != pass.clip) {
        pass.clip = piece.clip;
        SDL_Rect r{};
        if (piece.clip < 0 && !pass.region) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        } else if (pass.clipOf(piece.clip, r)) {
            SDL_RenderSetClipRect(renderer_, &r);
        }
    }
    // Opaque pieces replace what lies below: no blending needed.
    const BlendMode mode = piece.opaque && piece.blend != BlendMode::Additive ? BlendMode::None : piece.blend;
    const SDL_BlendMode blend = sdlBlendMode(mode);
    if (piece.texture) {
        if (SDL_SetTextureBlendMode(piece.texture, blend) != 0) {
            SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
        }
    } else if (SDL_SetRenderDrawBlendMode(renderer_, blend) != 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderer::flush(PlanPass& pass) {
    std::vector<SDL_Vertex>& verts = uploads_->vertices;
    if (pass.batch && !verts.empty()) {
        prepare(pass, *pass.batch);
        ++stats_.batches;
        if (pass.batch->texture && software_) {
            drawInPieces(pass.batch->texture, pass.ow, pass.oh);
        } else {
            SDL_RenderGeometry(renderer_, pass.batch->texture, verts.data(), int(verts.size()), nullptr, 0);
        }
    }
    verts.clear();
}

} // namespace engine

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/log.h"
#include "engine/render/sdl/sdl_renderer_state.h"

namespace engine {

namespace {
// Frames the kept picture waits unused before it goes.
constexpr int kStillIdleFrames = 30;
// Screens of pixels still layers must fill for a picture of them to be kept.
constexpr double kStillLayersWorth = 1.25;
} // namespace

void SdlRenderer::setStillLayers(bool on) {
    stillLayers_ = on;
    if (!on) {
        dropStillLayers();
    }
}

void SdlRenderer::dropStillLayers() {
    uploads_->still.reset();
    releaseStillPicture();
}

void SdlRenderer::releaseStillPicture() {
    Uploads& u = *uploads_;
    u.stillPlan.pieces.clear();
    if (u.stillPicture) {
        // SDL keeps the framebuffer object it drew into the picture through, with the picture
        // attached, for the next target of its size; GL frees a deleted picture's storage only
        // once no framebuffer holds it. Detached first, its 3 MiB go with it.
        if (glDetach_ && SDL_SetRenderTarget(renderer_, u.stillPicture) == 0) {
            constexpr unsigned kFramebuffer = 0x8D40, kColourAttachment0 = 0x8CE0, kTexture2d = 0x0DE1;
            glDetach_(kFramebuffer, kColourAttachment0, kTexture2d, 0, 0);
            SDL_SetRenderTarget(renderer_, nullptr);
        }
        SDL_DestroyTexture(u.stillPicture);
        u.stillPicture = nullptr;
#if defined(__GLIBC__)
        // Its pixels sat in the heap, where glibc would keep them: handed back to the system now.
        malloc_trim(0);
#endif
    }
}

FramePlan& SdlRenderer::planOverStillLayers(FramePlan& plan, bool comparable, int ow, int oh) {
    Uploads& u = *uploads_;
    // SDL's own rasteriser draws each frame once, into a capture: nothing to keep.
    if (!stillLayers_ || software_) {
        return plan;
    }
    if (!comparable) {
        // A new output or pictures gone: what the kept picture shows may no longer be theirs.
        u.still.reset();
        u.stillPlan.pieces.clear();
    }
    const std::size_t count = u.still.choose(comparable ? firstChanged(u.last, plan) : 0);
    const bool upToDate = count > 0 && u.stillPicture && u.stillW == ow && u.stillH == oh &&
                          u.stillPlan.pieces.size() == count && firstChanged(u.stillPlan, plan) == count;
    if (!upToDate) {
        // Still layers filling little more than a screen (a background and a few small
        // pictures) cost about as much drawn as copied: the picture's memory is better given back.
        if (count == 0 || screensFilled(plan, count, ow, oh) < kStillLayersWorth) {
            if (u.stillPicture && ++u.stillIdle > kStillIdleFrames) {
                releaseStillPicture();
            }
            return plan;
        }
        if (!drawStillPicture(plan, count, ow, oh)) {
            dropStillLayers();
            return plan;
        }
    }
    u.stillIdle = 0;
    stats_.still = count;
    planOverStill(plan, count, u.stillPicture, ow, oh, u.overStill);
    return u.overStill;
}

bool SdlRenderer::drawStillPicture(const FramePlan& plan, std::size_t count, int ow, int oh) {
    Uploads& u = *uploads_;
    if (u.stillPicture && (u.stillW != ow || u.stillH != oh)) {
        releaseStillPicture();
    }
    if (!u.stillPicture) {
        u.stillPicture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
        if (!u.stillPicture) {
            log("renderer: no picture to keep still layers in, drawing them every frame (%s)",
                SDL_GetError());
            stillLayers_ = false;
            return false;
        }
        u.stillW = ow, u.stillH = oh;
        u.stillPlan.pieces.clear();
    }
    // Drawn again where its pieces changed, or whole when it shows nothing known.
    FramePlan& next = u.stillNext;
    planStill(plan, count, next);
    if (culling_) {
        cullHidden(next, ow, oh, true, u.occlusion, stats_);
    }
    chooseSampling(next);
    Damage& damage = u.stillDamage;
    if (u.stillPlan.pieces.empty()) {
        damage.whole = true;
        damage.rects.clear();
    } else {
        findDamage(u.stillPlan, next, ow, oh, damage);
    }
    if (SDL_SetRenderTarget(renderer_, u.stillPicture) != 0) {
        log("renderer: cannot draw into the still layers' picture, drawing them every frame (%s)",
            SDL_GetError());
        stillLayers_ = false;
        return false;
    }
    drawDamaged(next, damage, ow, oh, 255); // as a window starts each frame: black
    SDL_SetRenderTarget(renderer_, nullptr);
    // Mesa's software rasterisers keep what a drawing into the picture sampled until that drawing
    // is finished, which the window reading the picture does not wait for: without waiting here,
    // pictures freed with their scene stayed until the window closed (a wide background, 4 MiB).
    if (glFinish_) {
        SDL_RenderFlush(renderer_);
        glFinish_();
    }
    std::swap(u.stillPlan, next);
    stats_.stillDrawn = true;
    return true;
}

} // namespace engine

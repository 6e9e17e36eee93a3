#include <SDL.h>

#include "engine/base/log.h"
#include "engine/render/sdl/sdl_renderer_state.h"

namespace engine {

void SdlRenderer::setStillLayers(bool on) {
    stillLayers_ = on;
    if (!on) {
        dropStillLayers();
    }
}

void SdlRenderer::dropStillLayers() {
    Uploads& u = *uploads_;
    u.still.reset();
    u.stillPlan.pieces.clear();
    if (u.stillPicture) {
        SDL_DestroyTexture(u.stillPicture);
        u.stillPicture = nullptr;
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
    if (count == 0) {
        return plan;
    }
    if (!drawStillPicture(plan, count, ow, oh)) {
        dropStillLayers();
        return plan;
    }
    stats_.still = count;
    planOverStill(plan, count, u.stillPicture, ow, oh, u.overStill);
    return u.overStill;
}

bool SdlRenderer::drawStillPicture(const FramePlan& plan, std::size_t count, int ow, int oh) {
    Uploads& u = *uploads_;
    if (u.stillPicture && (u.stillW != ow || u.stillH != oh)) {
        SDL_DestroyTexture(u.stillPicture);
        u.stillPicture = nullptr;
    }
    if (u.stillPicture && u.stillPlan.pieces.size() == count && firstChanged(u.stillPlan, plan) == count) {
        return true; // up to date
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
    // Mesa's software rasterisers hold on to the pictures a drawing samples until it is finished,
    // and one into a picture the window only reads may never be: pictures freed with their
    // scene would stay until the window closes (a wide background, 4 MiB, each time).
    if (glFinish_) {
        SDL_RenderFlush(renderer_);
        glFinish_();
    }
    std::swap(u.stillPlan, next);
    stats_.stillDrawn = true;
    return true;
}

} // namespace engine

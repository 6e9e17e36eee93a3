#include "engine/render/sdl/sdl_renderer.h"

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <string_view>

#include "engine/base/log.h"
#include "engine/render/sdl/sdl_renderer_state.h"

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only: the GL driver is unloaded before the leak check runs, which leaves the
// driver's own allocations without a module name for the suppressions file. Kept loaded to the
// end, it can be named there.
void keepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // Everything the renderer pulled in: the GL dispatch, the driver, its compiler.
            if (info->dlpi_name && info->dlpi_name[0] == '/') {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void keepGraphicsDriversLoaded() {}
#endif

// Whether the window's back buffer still holds the last frame after a present. GL leaves that
// undefined; Mesa's software rasterisers on X keep one back buffer and copy it to the window, so
// it does there, and there drawing costs the most.
bool keepsBackBuffer(const SDL_RendererInfo& info) {
    const char* video = SDL_GetCurrentVideoDriver();
    if (!info.name || std::string_view(info.name) != "opengl" || !video || std::string_view(video) != "x11" ||
        !SDL_GL_GetCurrentContext()) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) {
        return false;
    }
    const std::string_view gl(reinterpret_cast<const char*>(name));
    return gl.find("llvmpipe") != std::string_view::npos || gl.find("softpipe") != std::string_view::npos;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

SdlRenderer::SdlRenderer() : uploads_(std::make_unique<Uploads>()) {}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
    if (!window) {
        return nullptr;
    }
    // OpenGL first: the software path is far too slow for a window (see the performance notes).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!r) {
        log("renderer: no accelerated renderer (%s)", SDL_GetError());
        return nullptr;
    }
    keepGraphicsDriversLoaded();
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->renderer_ = r;
    SDL_RendererInfo info;
    out->software_ = SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    out->partial_ = keepsBackBuffer(info);
    if (info.name && std::string_view(info.name) == "opengl" && SDL_GL_GetCurrentContext()) {
        out->glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        void* detach = SDL_GL_GetProcAddress("glFramebufferTexture2DEXT");
        detach = detach ? detach : SDL_GL_GetProcAddress("glFramebufferTexture2D");
        out->glDetach_ = reinterpret_cast<void (*)(unsigned, unsigned, unsigned, unsigned, int)>(detach);
    }
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // ARGB: SDL has quick blits onto it for every blend the rasteriser's way (onto RGBA it blends
    // scaled blits pixel by pixel through its generic path, at half the speed).
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log("renderer: no software renderer (%s)", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->renderer_ = r;
    out->surface_ = surface;
    out->software_ = true;
    out->copies_ = true;
    return out;
}

SdlRenderer::~SdlRenderer() {
    // Textures that outlive us keep their handle, minus our entry.
    for (Handle* h : uploads_->handles) {
        auto& e = h->entries;
        for (auto it = e.begin(); it != e.end();) {
            if (it->owner == uploads_.get()) {
                SDL_DestroyTexture(it->texture);
                it = e.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (uploads_->paint) {
        SDL_DestroyTexture(uploads_->paint);
    }
    if (uploads_->stillPicture) {
        SDL_DestroyTexture(uploads_->stillPicture);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderer::drawFrame(const DrawList& frame, Size designSize) {
    drawLayers({{&frame, designSize}});
}

void SdlRenderer::drawLayers(std::initializer_list<Layer> layers) {
    // The viewport is the whole output unless a host letterboxes the picture inside it.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int ow = viewport.w, oh = viewport.h;
    stats_ = {};
    FramePlan& plan = uploads_->plan;
    const auto look = [this](const Texture* t) { return lookup(t); };
    planFrame(DrawList(), {1, 1}, ow, oh, look, plan);
    for (const Layer& layer : layers) {
        if (layer.list && layer.designSize.width > 0 && layer.designSize.height > 0) {
            addToPlan(*layer.list, layer.designSize, ow, oh, look, plan);
        }
    }
    const SDL_Rect lastViewport{lastViewport_[0], lastViewport_[1], lastViewport_[2], lastViewport_[3]};
    // New pictures may sit where dead ones did: their SDL textures can share an address.
    const bool comparable = !uploads_->texturesGone && sameRect(viewport, lastViewport);
    FramePlan& drawn = planOverStillLayers(plan, comparable, ow, oh);
    if (culling_) {
        cullHidden(drawn, ow, oh, !software_, uploads_->occlusion, stats_);
    }
    chooseSampling(drawn);
    Damage& damage = uploads_->damage;
    if (partial_ && lastKept_ && comparable && stats_.uploads == 0) {
        findDamage(uploads_->last, plan, ow, oh, damage);
    } else {
        damage.whole = true;
        damage.rects.clear();
    }
    // Off screen starts transparent so captures keep their alpha; a window starts black.
    drawDamaged(drawn, damage, ow, oh, surface_ ? 0 : 255);
    stats_.redrawn = damage.whole ? 1 : ow > 0 && oh > 0 ? damage.area() / (double(ow) * double(oh)) : 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
    std::swap(uploads_->plan, uploads_->last);
    uploads_->texturesGone = false;
    lastKept_ = true;
    lastViewport_[0] = viewport.x, lastViewport_[1] = viewport.y;
    lastViewport_[2] = viewport.w, lastViewport_[3] = viewport.h;
}

void SdlRenderer::drawDamaged(const FramePlan& plan, const Damage& damage, int ow, int oh,
                              std::uint8_t clearAlpha) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, clearAlpha);
    // Where opaque pieces cover everything, clearing first would only fill every pixel once more.
    if (damage.whole) {
        if (!(culling_ && uploads_->occlusion.hides({0, 0, float(ow), float(oh)}))) {
            SDL_RenderClear(renderer_);
        }
        drawPlan(plan, ow, oh);
        return;
    }
    for (const SDL_Rect& rect : damage.rects) {
        // What later opaque pieces hide inside this rectangle alone is skipped too.
        const PixelRect region = toPixelRect(rect);
        if (culling_) {
            cullInside(plan, region, uploads_->occlusion, uploads_->skip);
        }
        if (!(culling_ && uploads_->occlusion.hides(region))) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, clearAlpha);
            SDL_RenderFillRect(renderer_, &rect);
        }
        drawPlan(plan, ow, oh, &rect, culling_ ? &uploads_->skip : nullptr);
    }
}

void SdlRenderer::drawList(const DrawList& list, Size designSize) {
    // Drawn over whatever is there: the next frame cannot count on knowing the output.
    lastKept_ = false;
    if (designSize.width <= 0 || designSize.height <= 0) {
        return;
    }
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int ow = viewport.w, oh = viewport.h;
    FramePlan& plan = uploads_->plan;
    stats_ = {};
    planFrame(
        list, designSize, ow, oh, [this](const Texture* t) { return lookup(t); }, plan);
    if (culling_) {
        cullHidden(plan, ow, oh, !software_, uploads_->occlusion, stats_);
    }
    chooseSampling(plan);
    drawPlan(plan, ow, oh);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::chooseSampling(const FramePlan& plan) {
    if (surface_) {
        return; // SDL's software rasteriser samples the nearest texel throughout
    }
    auto& unit = uploads_->texelForPixel;
    unit.clear();
    for (const PlannedPiece& piece : plan.pieces) {
        if (piece.texture && !piece.hidden) {
            const auto at = unit.try_emplace(piece.texture, piece.unit).first;
            at->second = at->second && piece.unit;
        }
    }
    for (const auto& [texture, nearest] : unit) {
        const SDL_ScaleMode want = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        SDL_ScaleMode now{};
        if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != want) {
            SDL_SetTextureScaleMode(texture, want);
        }
    }
}

Image SdlRenderer::readPixels() const {
    Image image;
    // What SDL reads back is the viewport: the whole output unless a host letterboxes.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int w = viewport.w, h = viewport.h;
    if (w <= 0 || h <= 0) {
        return image;
    }
    image.width = w;
    image.height = h;
    image.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        log("renderer: cannot read pixels (%s)", SDL_GetError());
        return {};
    }
    return image;
}

} // namespace engine

#include <SDL.h>
#include <new>

#include "engine/render/sdl/sdl_renderer_state.h"
#include "engine/texture/texture.h"

namespace engine {

namespace {

void releaseHandle(void* p) {
    auto* h = static_cast<Handle*>(p);
    for (const Handle::Entry& e : h->entries) {
        e.owner->handles.erase(h);
        e.owner->texturesGone = true;
        SDL_DestroyTexture(e.texture);
    }
    delete h;
}

// A picture with a size and at least that many pixels, safe to hand to SDL.
bool holdsAllPixels(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >= std::size_t(image.width) * std::size_t(image.height) * 4;
}

} // namespace

void* SdlRenderer::textureFor(const Texture* texture) {
    auto* h = static_cast<Handle*>(texture->rendererHandle());
    if (h) {
        for (const Handle::Entry& e : h->entries) {
            if (e.owner == uploads_.get()) {
                return e.texture;
            }
        }
    }
    const Image& image = texture->image();
    if (!holdsAllPixels(image)) {
        return nullptr;
    }
    if (!h) {
        h = new (std::nothrow) Handle();
        if (!h) {
            return nullptr;
        }
        texture->setRendererHandle(h, releaseHandle);
    }
    // Off screen, pictures are kept in the output's format: SDL blits those quickest.
    const Uint32 format = surface_ ? surface_->format->format : Uint32(SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) {
        return nullptr;
    }
    const void* pixels = image.rgba.data();
    if (format != SDL_PIXELFORMAT_RGBA32) {
        std::vector<Uint8>& converted = uploads_->converted;
        try {
            converted.resize(image.rgba.size());
        } catch (const std::bad_alloc&) {
            SDL_DestroyTexture(t); // not drawn this frame; the next one tries again
            return nullptr;
        }
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          image.width * 4, format, converted.data(), image.width * 4);
        pixels = converted.data();
    }
    SDL_UpdateTexture(t, nullptr, pixels, image.width * 4);
    if (format != SDL_PIXELFORMAT_RGBA32) {
        std::vector<Uint8>().swap(uploads_->converted);
    }
    ++stats_.uploads;
    // SDL's software rasteriser takes the nearest texel; so do its blits, drawn its way.
    SDL_SetTextureScaleMode(t, surface_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    h->entries.push_back({uploads_.get(), t});
    uploads_->handles.insert(h);
    // SDL holds the picture now (GL's copy, or the software renderer's surface): the decoded
    // pixels go, and come back from the file should another renderer want them.
    texture->releasePixels();
    return t;
}

void SdlRenderer::upload(const Texture& texture) {
    textureFor(&texture);
}

PlannedTexture SdlRenderer::lookup(const Texture* texture) {
    auto* sdl = static_cast<SDL_Texture*>(textureFor(texture));
    return PlannedTexture{sdl, sdl && texture->isOpaque()};
}

} // namespace engine

#include "engine/texture/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace engine {

Texture::~Texture() {
    if (handle_ && deleter_) {
        deleter_(handle_);
    }
}

void Texture::setRendererHandle(void* handle, std::function<void(void*)> deleter) const {
    if (handle_ && deleter_ && handle_ != handle) {
        deleter_(handle_);
    }
    handle_ = handle;
    deleter_ = std::move(deleter);
}

bool loadImage(const std::string& path, Image& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return false;
    }

    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t rowBytes = std::size_t(rgba->w) * 4;
    image.rgba.resize(rowBytes * std::size_t(rgba->h));
    if (SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(image.rgba.data() + rowBytes * std::size_t(y),
                        src + std::size_t(rgba->pitch) * std::size_t(y), rowBytes);
        }
        SDL_UnlockSurface(rgba);
    } else {
        SDL_FreeSurface(rgba);
        return false;
    }
    SDL_FreeSurface(rgba);
    out = std::move(image);
    return true;
}

} // namespace engine

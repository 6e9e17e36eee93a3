#include "engine/texture/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

#include "engine/texture/png_header.h"
#include "engine/texture/sdl_surface.h"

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

bool imageFromSurface(SDL_Surface* surface, Image& out) {
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) {
        return false;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t rowBytes = std::size_t(rgba->w) * 4;
    image.rgba.resize(rowBytes * std::size_t(rgba->h));
    const bool locked = SDL_LockSurface(rgba) == 0;
    if (locked) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(image.rgba.data() + rowBytes * std::size_t(y),
                        src + std::size_t(rgba->pitch) * std::size_t(y), rowBytes);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    if (locked) {
        out = std::move(image);
    }
    return locked;
}

bool loadImage(const std::string& path, Image& out) {
    // Pictures are PNGs whatever their names say, and no larger than the cap.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::uint8_t header[24] = {};
    const std::size_t got = SDL_RWread(file, header, 1, sizeof header);
    if (checkPngHeader(header, got) != PngCheck::Ok || SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        return false;
    }
    SDL_Surface* loaded = IMG_LoadPNG_RW(file);
    SDL_RWclose(file);
    const bool ok = imageFromSurface(loaded, out);
    if (loaded) {
        SDL_FreeSurface(loaded);
    }
    return ok;
}

} // namespace engine

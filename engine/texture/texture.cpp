/*
 * Turns PNG bytes into RGBA pixels as late as possible, and gives them up again when asked. A
 * picture read from a file keeps two copies of its bytes: png_ is there only while decoding is
 * still to come, file_bytes_ stays so that png_ can be refilled. The const getters all go through
 * decode(), which asks the budget, decodes and then measures which parts are opaque or shown.
 * Those measurements outlive releasePixels(), so questions about cover cost no second decode.
 */
#include "engine/texture/texture.h"

#include <SDL.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "engine/base/log.h"
#include "engine/texture/png_decoder.h"
#include "engine/texture/sdl_surface.h"

namespace engine {

// The sizes are read before image is moved from, because width_ and height_ are declared ahead of
// image_. file_bytes_ stays empty, which is how releasePixels() knows there is no file to decode
// again.
Texture::Texture(std::string file, Image image)
    : file_(std::move(file)), width_(image.width), height_(image.height), image_(std::move(image)) {
    measureCover();
}

namespace {

// More would cut a quad into more pieces than the few pixels each saves.
constexpr std::size_t kMaxOpaqueRects = 4;
constexpr std::size_t kMaxShownRects = 24;

} // namespace

void Texture::measureCover() const {
    opaqueRects_ = findOpaqueRects(image_, kMaxOpaqueRects);
    shownRects_ = findShownRects(image_, findVisibleRect(image_), kMaxShownRects);
    const PixelBuffer& px = image_.rgba;
    // Each later pixel is compared with the first, stopping at the first difference. A single
    // pixel counts as uniform, an empty buffer does not.
    uniform_ = px.size() >= 4;
    for (std::size_t i = 4; uniform_ && i + 3 < px.size(); i += 4) {
        uniform_ = std::memcmp(px.data(), px.data() + i, 4) == 0;
    }
    uniformColour_ = uniform_ ? Color4{px[0], px[1], px[2], px[3]} : Color4{};
}

Texture::Texture(std::string file, std::vector<std::uint8_t> png, const PngInfo& info)
    : file_(std::move(file)), width_(info.width), height_(info.height), png_(std::move(png)) {
    // Copied from png_, not from the parameter, which has been moved from by now.
    file_bytes_ = png_;
    const TexelRect whole{0, 0, width_, height_};
    shownRects_.assign(1, whole); // until decoded
    // Without alpha the whole picture is known to be opaque before decoding, so decode() can skip
    // measuring it.
    if (!info.hasAlpha) {
        opaqueRects_.assign(1, whole);
    }
}

Texture::~Texture() {
    if (handle_ && deleter_) {
        deleter_(handle_);
    }
}

// An empty png_ means the one attempt has been made, so later calls just report whether it left
// pixels.
bool Texture::decode() const {
    if (png_.empty()) {
        return !image_.rgba.empty();
    }
    // The bytes are taken out before the budget is asked, so a refused or broken picture is not
    // tried again at every draw. Only releasePixels() refills png_, and it needs pixels to do so.
    const std::vector<std::uint8_t> file = std::move(png_);
    png_.clear();
    if (budget_ && !budget_->makeRoom(*this)) {
        refused_ = true; // the budget has said why
        return false;
    }
    std::string why;
    bool ok = false;
    try {
        // The decoded size must match the checked one, since the rectangles and pixelBytes() were
        // worked out from that.
        ok = decodePng(file, image_, why) && image_.width == width_ && image_.height == height_;
        // Pictures with an alpha channel may still be opaque throughout (most backgrounds are),
        // and most of the others have an opaque middle.
        if (ok && !opaqueThroughout()) {
            measureCover();
        }
    } catch (const std::bad_alloc&) {
        ok = false;
        refused_ = true;
        why = "out of memory";
    }
    if (!ok) {
        log("texture: picture \"%s\" could not be decoded (%s); it is not drawn", file_.c_str(),
            why.empty() ? "size changed" : why.c_str());
        image_ = {};
        opaqueRects_.clear();
        shownRects_.clear();
        uniform_ = false;
    }
    return ok;
}

const Image& Texture::image() const {
    decode();
    return image_;
}

bool Texture::isOpaque() const {
    // After a release the rectangles still hold, so decoding again just to answer would waste the
    // memory won.
    if (!released_) {
        decode();
    }
    return opaqueThroughout();
}

const TexelRect& Texture::opaqueRect() const {
    static const TexelRect none;
    const std::vector<TexelRect>& all = opaqueRects();
    return all.empty() ? none : all.front();
}

const std::vector<TexelRect>& Texture::opaqueRects() const {
    if (!released_) {
        decode();
    }
    return opaqueRects_;
}

const std::vector<TexelRect>& Texture::shownRects() const {
    if (!released_) {
        decode();
    }
    return shownRects_;
}

bool Texture::isUniform(Color4& out) const {
    if (!released_) {
        decode();
    }
    if (uniform_) {
        out = uniformColour_;
    }
    return uniform_;
}

bool Texture::releasePixels() const {
    if (file_bytes_.empty() || !png_.empty() || image_.rgba.empty()) {
        return false;
    }
    // Refilling png_ marks the picture as not decoded, and the next call for its pixels starts
    // over from there.
    png_ = file_bytes_;
    image_ = {};
    released_ = true;
    return true;
}

void Texture::releaseCopies() const {
    // A filled png_ means there are no pixels to release, only perhaps a renderer's copy.
    if (file_bytes_.empty() || (png_.empty() && !releasePixels())) {
        return; // made in memory, or never decoded
    }
    setRendererHandle(nullptr, nullptr);
}

void Texture::setRendererHandle(void* handle, std::function<void(void*)> deleter) const {
    // Setting the same handle again must not destroy it, only replace its deleter.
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
            // Rows are copied one by one because SDL may pad them: 3 pixels are 12 bytes even
            // where the pitch is 16.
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

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    // The stream was opened at its end, so the position is the file's size.
    const std::streamoff size = in.tellg();
    // Far beyond any picture of the largest size: a file this big is not one of ours.
    if (size < 0 || size > (std::streamoff(1) << 28)) {
        return false;
    }
    try {
        out.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    in.seekg(0);
    // A short read fails here. An empty file succeeds with no bytes, so callers must check the
    // contents.
    return bool(in.read(reinterpret_cast<char*>(out.data()), size));
}

bool loadImage(const std::string& path, Image& out) {
    std::vector<std::uint8_t> file;
    PngInfo info;
    std::string why;
    return readWholeFile(path, file) && checkPng(file, info, why) && decodePng(file, out, why);
}

} // namespace engine

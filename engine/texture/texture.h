#pragma once
// A picture: RGBA pixels and its size in points (1 pixel = 1 point). Pictures read from files
// are checked when loaded and decoded when their pixels are first needed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/texture/opaque_rect.h"

namespace engine {

// Leaves new elements uninitialised, so sizing a pixel buffer that a decoder is about to fill
// does not write every byte twice.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

struct Image {
    int width = 0;
    int height = 0;
    PixelBuffer rgba; // row-major, top row first, 4 bytes a pixel (straight alpha)
};

struct PngInfo;
class Texture;

// Asked before a picture's pixels are decoded whether they may take their room; the texture
// cache answers from its memory budget.
class DecodeBudget {
public:
    virtual ~DecodeBudget() = default;
    virtual bool makeRoom(const Texture& texture) = 0;
};

class Texture : public RefCounted {
public:
    Texture(std::string file, Image image);
    // A checked PNG file (see checkPng); its pixels are decoded on first use.
    Texture(std::string file, std::vector<std::uint8_t> png, const PngInfo& info);
    ~Texture() override;

    const std::string& file() const { return file_; }
    Size size() const { return {float(width_), float(height_)}; }
    // The pixels, decoded first if need be; empty when the file turned out unreadable.
    const Image& image() const;
    bool isDecoded() const { return png_.empty(); }
    // Decodes now if not done yet (ahead of drawing). True when the pixels are there.
    bool decode() const;
    // No pixel lets anything through: drawn without blending, it hides what lies below.
    bool isOpaque() const;
    // A rectangle of pixels all fully opaque (see findOpaqueRect), known once decoded: drawn at
    // full opacity, that part hides what lies below even when the edges let it through.
    const TexelRect& opaqueRect() const;
    // That one first, and a few more beside it (see findOpaqueRects): a frame's four sides.
    const std::vector<TexelRect>& opaqueRects() const;
    // Rectangles, none overlapping, outside which it draws nothing even filtered (see
    // findShownRects), known once decoded: a frame's sides around its window, scattered spots.
    const std::vector<TexelRect>& shownRects() const;
    // Whether every pixel is the same, known once decoded; out is then that colour.
    bool isUniform(Color4& out) const;
    // What the decoded pixels take, or will.
    std::size_t pixelBytes() const { return std::size_t(width_) * std::size_t(height_) * 4; }
    // What the pixels take now: nothing before decoding, nor for a picture that could not be.
    std::size_t heldBytes() const { return image_.rgba.size(); }

    // Decoding asks the budget first; a picture it has no room for (or that memory runs out
    // for) is not drawn, and wasRefused() says so.
    void setDecodeBudget(DecodeBudget* budget) { budget_ = budget; }
    bool wasRefused() const { return refused_; }

    // Lets the decoded pixels go once a renderer holds its own copy: a picture read from a file
    // keeps the file and decodes it again should its pixels be wanted once more. Its opaque and
    // visible rectangles stay known. False (pixels kept) for a picture made in memory or not
    // decoded.
    bool releasePixels() const;
    // The same, and the renderers' copies go too: a picture fetched ahead that its scene does not
    // show yet costs only its file until it is drawn. Pictures made in memory keep everything.
    void releaseCopies() const;

    // A renderer may attach its own handle (an SDL texture); the deleter runs when this texture dies.
    void* rendererHandle() const { return handle_; }
    void setRendererHandle(void* handle, std::function<void(void*)> deleter) const;

private:
    // Whether r is all of the picture (and the picture has pixels).
    bool isWhole(const TexelRect& r) const { return !r.empty() && r.area() == (long long)width_ * height_; }
    bool opaqueThroughout() const { return !opaqueRects_.empty() && isWhole(opaqueRects_.front()); }
    // Finds the opaque, visible and clear rectangles of the decoded pixels.
    void measureCover() const;

    std::string file_;
    int width_ = 0;
    int height_ = 0;
    mutable Image image_;
    mutable std::vector<std::uint8_t> png_; // the file, until decoded
    std::vector<std::uint8_t> file_bytes_;  // the file again, for decoding after releasePixels
    mutable bool released_ = false;         // pixels let go after decoding: the rectangles hold
    // Where the picture is opaque, the first all of it when it is opaque throughout.
    mutable std::vector<TexelRect> opaqueRects_;
    mutable std::vector<TexelRect> shownRects_;
    mutable bool uniform_ = false; // every pixel uniformColour_
    mutable Color4 uniformColour_;
    DecodeBudget* budget_ = nullptr;
    mutable bool refused_ = false;
    mutable void* handle_ = nullptr;
    mutable std::function<void(void*)> deleter_;
};

// A picture file's bytes; false when it cannot be read or is far too large to be a picture.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// Reads and decodes a picture file into RGBA. False on failure, for a file that is not a PNG and
// for a picture wider or higher than kMaxPictureSide (checked before decoding).
bool loadImage(const std::string& path, Image& out);

} // namespace engine

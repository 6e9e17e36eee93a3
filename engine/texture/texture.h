#pragma once
// A decoded picture: RGBA pixels and its size in points (1 pixel = 1 point).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/vec2.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // row-major, top row first, 4 bytes a pixel (straight alpha)
};

class Texture : public RefCounted {
public:
    Texture(std::string file, Image image) : file_(std::move(file)), image_(std::move(image)) {}
    ~Texture() override;

    const std::string& file() const { return file_; }
    Size size() const { return {float(image_.width), float(image_.height)}; }
    const Image& image() const { return image_; }

    // A renderer may attach its own handle (an SDL texture); the deleter runs when this texture dies.
    void* rendererHandle() const { return handle_; }
    void setRendererHandle(void* handle, std::function<void(void*)> deleter) const;

private:
    std::string file_;
    Image image_;
    mutable void* handle_ = nullptr;
    mutable std::function<void(void*)> deleter_;
};

// Decodes a PNG into RGBA. False on failure, for a file that is not a PNG, and for a picture
// wider or higher than kMaxPictureSide (checked before decoding).
bool loadImage(const std::string& path, Image& out);

} // namespace engine

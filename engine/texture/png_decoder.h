#pragma once
// PNG files in two steps: a cheap check when a picture is loaded (signature, size, every chunk's
// checksum), and the decode itself, straight into the picture's own pixel buffer, when its pixels
// are first needed.
#include <cstdint>
#include <span>
#include <string>

#include "engine/texture/png_header.h"

namespace engine {

struct Image;

struct PngInfo {
    int width = 0;
    int height = 0;
    bool hasAlpha = true; // false: no alpha channel and no transparent colour, so opaque
};

// Checks the file's structure without inflating anything: the signature, a sane IHDR, and that
// every chunk up to IEND is whole with a matching CRC. False with the reason in why.
bool checkPng(std::span<const std::uint8_t> file, PngInfo& info, std::string& why);

// Decodes a checked file into out.rgba (RGBA, straight alpha, top row first), which is sized once
// and written only by the decoder. False with the reason in why; out is then left empty.
bool decodePng(std::span<const std::uint8_t> file, Image& out, std::string& why);

} // namespace engine

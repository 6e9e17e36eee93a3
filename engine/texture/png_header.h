#pragma once
// Reads a PNG's size from its header before anything is decoded, so a hostile file cannot make
// the decoder allocate gigabytes for a picture a few kilobytes long.
#include <cstddef>
#include <cstdint>

namespace engine {

// The largest side a picture may have, in pixels.
constexpr std::uint32_t kMaxPictureSide = 4096;

// Why a picture is refused, or Ok.
enum class PngCheck { Ok, NotPng, TooLarge };

// Checks the PNG signature and the IHDR chunk at the start of data.
PngCheck checkPngHeader(const std::uint8_t* data, std::size_t size);

} // namespace engine

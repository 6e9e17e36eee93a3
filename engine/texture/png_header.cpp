/*
 * Judges a PNG by its first 24 bytes alone: the signature, the IHDR tag, then both sides.
 */
#include "engine/texture/png_header.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Each byte is widened before its shift, so a first byte of 0x80 or more cannot overflow a
    // signed int; bytes 00 00 01 00 give 256.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

} // namespace

PngCheck checkPngHeader(const std::uint8_t* data, std::size_t size) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return PngCheck::NotPng;
    }
    const std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    // A side of zero is reported as TooLarge too.
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        return PngCheck::TooLarge;
    }
    return PngCheck::Ok;
}

} // namespace engine

/*
 * Turns inline picture text into an Image by way of base64, an optional zlib or gzip layer and the
 * PNG decoder. Each stage works on the whole output of the one before, and the first that fails
 * sets the reason and ends the chain.
 */
#include "engine/particles/embedded_texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <zlib.h>

#include "engine/texture/png_header.h"
#include "engine/texture/sdl_surface.h"

namespace engine::particles {
namespace {

constexpr std::size_t kMaxInflated = 16u << 20;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// The length test comes first, since memcmp would read past a shorter buffer.
bool isPng(const std::vector<std::uint8_t>& data) {
    return data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0;
}

} // namespace

bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        }
        // Leftover bits are dropped here and at the end of the text alike, so data without padding
        // is accepted too.
        if (c == '=') {
            break;
        }
        int v = base64Value(c);
        if (v < 0) {
            return false;
        }
        // Six bits go in per character and a byte comes out once eight are waiting: 'T' (19) and
        // 'W' (22) make 1238 in 12 bits, 1238 >> 4 gives 77, and four bits wait for the next
        // character. Older bits are cut off by the cast.
        bits = (bits << 6) | std::uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(std::uint8_t(bits >> count));
        }
    }
    return true;
}

bool inflateData(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        return false; // +32: gzip or zlib header
    }
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            break;
        }
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Tested after appending, so out can exceed the limit by up to one chunk before the call
        // fails; exactly maxBytes is accepted.
        if (out.size() > maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input is used up and output room is left, yet no end marker came. A full chunk instead
        // means more output may be pending, so the loop goes on.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            break; // truncated stream
        }
    }
    inflateEnd(&zs);
    // Only a stream that reached its end counts; whatever out holds after a failure is incomplete.
    return rc == Z_STREAM_END;
}

bool decodeEmbeddedPng(std::string_view base64, Image& out, std::string& why) {
    std::vector<std::uint8_t> raw, png;
    if (!decodeBase64(base64, raw)) {
        why = "embedded texture is not base64";
        return false;
    }
    if (isPng(raw)) {
        png = std::move(raw); // some editors skip the gzip step
    } else if (!inflateData(raw, png, kMaxInflated)) {
        why = "embedded texture is not valid gzip data";
        return false;
    }
    // Check the header ourselves so a hostile size never reaches the decoder's allocator.
    switch (checkPngHeader(png.data(), png.size())) {
    case PngCheck::NotPng:
        why = "embedded texture is not a PNG";
        return false;
    case PngCheck::TooLarge:
        why = "embedded texture has an unsupported size";
        return false;
    case PngCheck::Ok:
        break;
    }
    // The stream reads from png without copying it, so png must outlive rw. The loader does not
    // close the stream, hence the explicit close.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) {
        SDL_RWclose(rw);
    }
    const bool decoded = imageFromSurface(loaded, out);
    if (loaded) {
        SDL_FreeSurface(loaded);
    }
    if (!decoded) {
        why = "embedded texture cannot be decoded";
        return false;
    }
    return true;
}

} // namespace engine::particles

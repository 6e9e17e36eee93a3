/*
 * Validates PNG bytes held in memory and turns them into RGBA pixels through libpng. checkPng
 * walks the chunks itself, using only zlib's crc32, and must run first: decodePng tells libpng to
 * skip checksums on the strength of that walk. During a decode one Reader serves libpng as both
 * input source and error target. Any failure there, including the code's own png_error calls, goes
 * through onError and jumps back to the single cleanup branch in decodePng.
 */
#include "engine/texture/png_decoder.h"

#include <csetjmp>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>
#include <zlib.h>

#include "engine/texture/texture.h"

namespace engine {
namespace {

// Each byte is widened before its shift, since a plain int would have its sign bit hit by a first
// byte of 128 or more. Bytes 0, 0, 1, 2 give 258.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Reader {
    std::span<const std::uint8_t> file;
    std::size_t at = 0;
    std::string* why = nullptr;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // at never passes the end of file, so the subtraction cannot wrap.
    if (count > r->file.size() - r->at) {
        png_error(png, "file ends early");
    }
    std::memcpy(out, r->file.data() + r->at, count);
    r->at += count;
}

void onError(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    *r->why = message ? message : "unreadable";
    // libpng requires that an error handler never returns. The jump runs no destructors, so frames
    // it crosses must hold nothing that needs one.
    std::longjmp(png_jmpbuf(png), 1);
}

void onWarning(png_structp, png_const_charp) {}

} // namespace

bool checkPng(std::span<const std::uint8_t> file, PngInfo& info, std::string& why) {
    switch (checkPngHeader(file.data(), file.size())) {
    case PngCheck::NotPng:
        why = "not a PNG";
        return false;
    case PngCheck::TooLarge:
        why = "unsupported size";
        return false;
    case PngCheck::Ok:
        break;
    }
    // Signature (8) plus a whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC) make 33, which
    // covers the fixed offsets read below.
    if (file.size() < 33) {
        why = "file ends early";
        return false;
    }
    const std::uint32_t w = bigEndian32(file.data() + 16), h = bigEndian32(file.data() + 20);
    const std::uint8_t colourType = file[25];
    bool transparentColour = false;
    std::size_t at = 8;
    for (;;) {
        if (file.size() - at < 12) {
            why = "file ends early";
            return false;
        }
        const std::uint32_t length = bigEndian32(file.data() + at);
        // At least 12 bytes are known to remain, so this cannot go below zero.
        if (length > file.size() - at - 12) {
            why = "file ends early";
            return false;
        }
        const std::uint8_t* type = file.data() + at + 4;
        // The CRC covers type and data but not the length field: for a 13-byte IHDR, 17 bytes are
        // summed and the stored value follows them.
        const uLong crc = crc32(crc32(0, nullptr, 0), type, uInt(length + 4));
        if (crc != bigEndian32(type + 4 + length)) {
            why = "damaged chunk";
            return false;
        }
        transparentColour |= std::memcmp(type, "tRNS", 4) == 0;
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    info.width = int(w);
    info.height = int(h);
    // Palette images (type 3) lack the alpha bit and can be transparent only through tRNS.
    info.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
    return true;
}

bool decodePng(std::span<const std::uint8_t> file, Image& out, std::string& why) {
    Reader reader{file, 0, &why};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows;
    // rows is declared above this point so that a jump back leaves it alive and it is destroyed
    // normally on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out = {};
        return false;
    }
    png_set_read_fn(png, &reader, readBytes);
    // checkPng has verified every chunk's CRC, which covers the compressed data as well, so
    // neither those nor zlib's own checksum are computed a second time.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);

    // Whatever the file holds, RGBA with 8 bits a channel comes out.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // The row pointers below are spaced width * 4 bytes apart, so a longer row would overrun its
    // neighbour.
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) {
        png_error(png, "unexpected pixel layout");
    }
    out.width = int(width);
    out.height = int(height);
    bool allocated = true;
    try {
        out.rgba.resize(std::size_t(width) * height * 4); // not zeroed: the decoder fills every byte
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    // Raised only after the catch block has ended, so the jump does not leave an active exception
    // handler.
    if (!allocated) {
        png_error(png, "out of memory");
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = out.rgba.data() + std::size_t(y) * width * 4;
    }
    png_read_image(png, rows.data());
    // An error after the last row still lands in the cleanup branch and empties out.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace engine

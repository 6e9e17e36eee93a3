/*
 * Gives tests their own files, pictures and packed data, and records what the engine logs. The
 * file helpers work on plain paths, usually ones formed by a TempDir, which removes its directory
 * with everything in it at the end of its scope. The encoders return their result as a byte string
 * that writeFile can store as it is. The log catcher takes over the engine's one log sink for as
 * long as it lives.
 */
#pragma once
// Small assets made inside a test (pictures, byte helpers) and a log catcher, so the engine's
// service tests need no generated asset pack.
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

#include "engine/base/log.h"
#include "engine/math/color.h"
#include "engine/texture/texture.h"

namespace engine::fixtures {

class TempDir {
public:
    TempDir() {
        // mkdtemp creates the directory and writes its unique name over the six X's, so it needs a
        // writable buffer; path_ is set only if that succeeded.
        std::string tmpl = (std::filesystem::temp_directory_path() / "glimmoto-test-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            path_ = tmpl;
    }
    ~TempDir() {
        // The overload with an error code doesn't throw on filesystem errors; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Only forms the path; the file itself isn't created.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, std::string_view bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller goes on to read them.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readFile(const std::string& path) {
    // Opening at the end makes tellg give the file's size. A file that can't be opened yields an
    // empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(std::size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// A PNG of the given size; pixel(x, y) gives each colour, y = 0 the top row.
inline bool writePng(const std::string& path, int w, int h, const std::function<Color4(int, int)>& pixel) {
    // This format means the bytes lie in memory as red, green, blue, alpha on any byte order,
    // which the writes by index below depend on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4 c = pixel(x, y);
            // Rows are stepped by the surface's pitch, which may be larger than w * 4.
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline bool writeSolidPng(const std::string& path, int w, int h, Color4 c) {
    return writePng(path, w, h, [c](int, int) { return c; });
}

// A picture as large as the design and clear inside an opaque 32-texel border, like the close-up
// frames: SDL's software rasteriser once wrapped its texel lookups on triangles this large.
constexpr Color4 kFrame{190, 140, 60, 255};

// The tests work out their expected outlines from this picture's 1024 x 768 size and 32-texel
// border, so changing either here means changing their numbers too. The border is columns 0 to 31
// and 992 to 1023 and rows 0 to 31 and 736 to 767. The four channels are copied in one go,
// starting from the red one.
inline Ref<Texture> framePicture() {
    Image img{1024, 768, PixelBuffer(1024 * 768 * 4, 0)};
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (x < 32 || x >= 992 || y < 32 || y >= 736)
                std::copy_n(&kFrame.r, 4, &img.rgba[(std::size_t(y) * 1024 + std::size_t(x)) * 4]);
    return Ref<Texture>(new Texture("frame.png", img));
}

inline std::string gzip(std::string_view data) {
    z_stream zs{};
    // Window bits of 15 plus 16 ask zlib for a gzip header and trailer in place of its own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case with some room to spare, so that one deflate call can finish the
    // stream.
    std::string out(deflateBound(&zs, uLong(data.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer down to the bytes actually written.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

inline std::string base64(std::string_view data) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Three bytes become four characters, so "Man" gives "TWFu". Comparing i + 2 with the size
    // avoids subtracting from an unsigned size, which would wrap for inputs under two bytes.
    for (; i + 2 < data.size(); i += 3) {
        // Each char goes through uint8_t first, because a negative one would spread its sign bits
        // over the rest of the group.
        const auto n = std::uint32_t(std::uint8_t(data[i])) << 16 |
                       std::uint32_t(std::uint8_t(data[i + 1])) << 8 | std::uint8_t(data[i + 2]);
        for (int k = 18; k >= 0; k -= 6)
            out += abc[(n >> k) & 63];
    }
    // One or two bytes are left over; missing bits count as zero and "=" fills the group up to
    // four: "Ma" gives "TWE=" and "M" gives "TQ==".
    if (i < data.size()) {
        std::uint32_t n = std::uint32_t(std::uint8_t(data[i])) << 16;
        if (i + 1 < data.size())
            n |= std::uint32_t(std::uint8_t(data[i + 1])) << 8;
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < data.size() ? abc[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Collects engine log lines while alive.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, which is why copying is ruled out below. The text
        // arrives as a view and is stored as a string of its own, so it stays valid after the
        // call.
        setLogSink([this](LogChannel, std::string_view, std::string_view text) { lines.emplace_back(text); });
    }
    // Clears the sink without restoring an earlier one, so captures are meant to be used one at a
    // time.
    ~LogCapture() { setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

} // namespace engine::fixtures

#include "engine/texture/png_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <png.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// Where the encoder's bytes go. Running out of memory is noted here rather than thrown through
// libpng's C frames.
struct Sink {
    std::vector<std::uint8_t>& bytes;
    bool failed = false;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    try {
        if (!sink->failed) {
            sink->bytes.insert(sink->bytes.end(), data, data + length);
        }
    } catch (const std::bad_alloc&) {
        sink->failed = true;
    }
}

void noFlush(png_structp) {}

bool encode(const Image& image, std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(std::size_t(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = const_cast<png_bytep>(image.rgba.data() + y * std::size_t(image.width) * 4);
    }
    // libpng reports its errors by jumping back here; nothing above owns anything that needs a destructor
    // run.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    Sink sink{out};
    png_set_write_fn(png, &sink, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return !sink.failed;
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part: if 600 of 1000 bytes go through, the next call offers the
        // 400 from offset 600.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Makes a new file in path's folder under a name nobody uses; O_EXCL never opens an existing file
// nor follows a link. The descriptor, or -1 with errno set.
int createBeside(const std::string& path, std::string& temp) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    static std::uint32_t counter = 0;
    // The process and a counter tell names apart; O_EXCL settles the rest. No clock: the engine's
    // files must come out the same in a replayed session.
    std::uint32_t seed = std::uint32_t(::getpid()) * 2654435761u;
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1664525u + 1013904223u + ++counter;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", seed);
        temp = folder + "." + name + "." + suffix + ".part";
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

bool hasControlCharacter(std::string_view name) {
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return true;
        }
    }
    return false;
}

bool savePng(const Image& image, const std::string& path, std::string& why) {
    if (hasControlCharacter(path)) {
        why = "the name holds a control character";
        return false;
    }
    if (path.empty() || path.back() == '/') {
        why = "no file name";
        return false;
    }
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4) {
        why = "no picture to save";
        return false;
    }
    // Only a plain file of our own is replaced: never a link, and never a name that shares its
    // file with another name (which could be the settings store).
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode)) {
            why = "the name is a symbolic link";
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            why = "not a regular file";
            return false;
        }
        if (existing.st_nlink > 1) {
            why = "the file has other names (hard links)";
            return false;
        }
    } else if (errno != ENOENT) {
        why = std::strerror(errno);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bool encoded = false;
    try {
        encoded = encode(image, bytes);
    } catch (const std::bad_alloc&) {
        encoded = false;
    }
    if (!encoded) {
        why = "the picture cannot be encoded";
        return false;
    }
    // A new file beside the target, renamed over it once whole: an existing file is never opened
    // for writing, and a failure leaves the old picture as it was.
    std::string temp;
    const int fd = createBeside(path, temp);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    why = ok ? "" : std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str()); // only the file made here goes
    }
    return ok;
}

bool savePng(const Image& image, const std::string& path) {
    std::string why;
    return savePng(image, path, why);
}

} // namespace engine

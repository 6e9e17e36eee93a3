/*
 * Encodes a picture to PNG bytes in memory through libpng, then writes those bytes to a path with
 * POSIX calls. Encoding comes first, so a picture that cannot be encoded leaves an existing file
 * at the path untouched. Once writing has begun the old contents are gone, and a failure removes
 * the file.
 */
#include "engine/texture/png_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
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
        // Rows are packed without padding: at width 3, row 2 starts at byte 24. The cast is there
        // because libpng's row type is not const.
        rows[y] = const_cast<png_bytep>(image.rgba.data() + y * std::size_t(image.width) * 4);
    }
    // libpng reports its errors by jumping back here; nothing above owns anything that needs a destructor
    // run.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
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

} // namespace

bool savePng(const Image& image, const std::string& path, std::string& why) {
    // Signs are tested first, since a negative side cast to size_t would become huge; the size
    // test keeps the encoder inside the buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4) {
        why = "no picture to save";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!encode(image, bytes)) {
        why = "the picture cannot be encoded";
        return false;
    }
    // O_NONBLOCK makes opening a pipe without a reader fail at once instead of hanging. O_TRUNC is
    // left out because the file's type is not known yet.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asking the descriptor rather than the path ensures the file tested is the one written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return false;
    }
    // Without the truncation, a longer old file would keep its tail after the new picture.
    bool ok = ::ftruncate(fd, 0) == 0 && writeAll(fd, bytes);
    why = ok ? "" : std::strerror(errno);
    // Some file systems report a failed write only at close; an earlier error keeps its own
    // message.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(path.c_str()); // half a picture is worse than none
    }
    return ok;
}

bool savePng(const Image& image, const std::string& path) {
    std::string why;
    return savePng(image, path, why);
}

} // namespace engine

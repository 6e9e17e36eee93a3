/*
 * Resolves asset names against an ordered list of roots, where the first root holding a regular
 * file wins, and supplies the writable directory with a trailing slash.
 */
#include "engine/base/file_paths.h"

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Asset names come from the game's own constants, but a name must never reach outside the roots.
bool isSafeAssetName(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.front() == '\\') {
        return false;
    }
    if (file.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    // Checks one part at a time, split at either slash. "a/../b" fails on its second part, while
    // "a..b" passes because only a whole ".." counts.
    while (start <= file.size()) {
        std::size_t end = file.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = file.size();
        }
        if (file.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

std::string FilePaths::locate(const std::string& file) const {
    if (!isSafeAssetName(file)) {
        return {};
    }
    for (const std::string& root : roots_) {
        if (root.empty()) {
            continue;
        }
        std::string path = root;
        if (path.back() != '/') {
            path += '/';
        }
        path += file;
        // With an error code, a missing or unreadable path counts as not found instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            return path;
        }
    }
    return {};
}

std::string FilePaths::writableDirectory() const {
    // Unset means the current directory; a bare "/" would be the filesystem root.
    if (writable_.empty()) {
        return "./";
    }
    if (writable_.back() == '/') {
        return writable_;
    }
    return writable_ + '/';
}

} // namespace engine

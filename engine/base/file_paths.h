#pragma once
// Where assets are looked up and where the game may write.
#include <string>
#include <vector>

namespace engine {

class FilePaths {
public:
    void setAssetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    // Full path of an asset by file name, or empty when no root holds it.
    std::string locate(const std::string& file) const;

    void setWritableDirectory(std::string dir) { writable_ = std::move(dir); }
    // Always ends with '/'.
    std::string writableDirectory() const;

private:
    std::vector<std::string> roots_;
    std::string writable_;
};

} // namespace engine

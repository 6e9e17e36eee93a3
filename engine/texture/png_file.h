#pragma once
// Writing pictures as PNG files. The picture is encoded in memory first and then written with
// every error checked, so a full disk or a device in the file's place is a failure, never a
// half-written file reported as saved.
#include <string>

#include "engine/texture/texture.h"

namespace engine {

// Writes RGBA pixels as a PNG with alpha. False on failure, with why set; a file that could not
// be written whole is removed. Only regular files are written.
bool savePng(const Image& image, const std::string& path, std::string& why);
bool savePng(const Image& image, const std::string& path);

} // namespace engine

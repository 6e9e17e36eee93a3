#pragma once
// Writing pictures as PNG files. The picture is encoded in memory first and then written with
// every error checked, so a full disk or a device in the file's place is a failure, never a
// half-written file reported as saved.
#include <string>
#include <string_view>

#include "engine/texture/texture.h"

namespace engine {

// Writes RGBA pixels as a PNG with alpha. False on failure, with why set. The picture goes to a
// new file in the target's folder that is renamed over the name once written whole, so no
// existing file is ever opened for writing. Refused: names holding control characters (a NUL
// would cut the name short), a symbolic link in the name's place, anything but a regular file,
// and a file that has other names.
bool savePng(const Image& image, const std::string& path, std::string& why);
bool savePng(const Image& image, const std::string& path);

// Whether a name holds a NUL or another control character, which no file name of ours does.
bool hasControlCharacter(std::string_view name);

} // namespace engine

#pragma once
// What the settings store does with a file SQLite calls damaged: move it aside without touching
// an earlier copy, and carry over the rows SQLite can still read from it.
#include <map>
#include <string>

#include "engine/settings/settings_store.h"

namespace engine::settings {

// Renames path (and its -wal file) to path.damaged, path.damaged-2, ... whichever is free, and
// drops the -shm file, which only mirrors the others. On success aside names the new place; on
// failure nothing has moved and why says what went wrong.
bool moveAside(const std::string& path, std::string& aside, std::string& why);

// The rows of the settings table that SQLite can still read from a damaged file, opened
// read-only: every row but those stored on damaged pages. Empty, with why set, when none are left.
std::map<std::string, SettingValue> recoverRows(const std::string& damagedPath, std::string& why);

} // namespace engine::settings

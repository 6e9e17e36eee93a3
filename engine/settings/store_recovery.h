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

// Whether anything (a file, a link, a folder) has the name.
bool exists(const std::string& path);
// Moves from to to, never replacing a file already at to.
bool renameNoReplace(const std::string& from, const std::string& to, std::string& why);
// Removes what recoveries of path cut short left half written (path.recovered.part-PID).
void removeUnfinished(const std::string& path);
// The damaged copy moved aside last (path.damaged, path.damaged-2, ...), or empty.
std::string newestDamagedCopy(const std::string& path);

// The rows of the settings table that can still be read from a damaged file, opened read-only:
// what SQLite reads through the table's b-tree (past pages that fail), then whatever else the
// table's intact leaf pages hold. Every row but those stored on damaged leaves. Empty, with why
// set, when none are left.
std::map<std::string, SettingValue> recoverRows(const std::string& damagedPath, std::string& why);

} // namespace engine::settings

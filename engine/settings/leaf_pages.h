#pragma once
// Reads the settings rows straight off the table's leaf pages of a store file, without the
// b-tree above them: what is left to read when an interior page (the table's root, say) is
// damaged and SQLite cannot reach the leaves below it. Pages written to the -wal file after the
// last checkpoint stand in for their older copies in the main file.
//
// The store's rows have a fixed shape (key text, type text, value), so a leaf cell is taken as
// a row only when it holds exactly three columns whose type is one of the store's four; every
// length, offset and page number is checked against the file before it is used.
#include <map>
#include <string>

#include "engine/settings/settings_store.h"

namespace engine::settings {

// Adds the rows found on readable leaf pages of the file at path to rows, keeping any key
// already there. Returns how many were added.
std::size_t readLeafPages(const std::string& path, std::map<std::string, SettingValue>& rows);

} // namespace engine::settings

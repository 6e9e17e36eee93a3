#pragma once
// The words of a glimmoto-sim script line, read the same wherever a script is played: the
// scenario runner, and the window replaying a recorded session.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {
class SettingsStore;
}

namespace common {

class ScriptedAdKit;

std::vector<std::string> splitWords(const std::string& line);
// The text after the first `words` words, as typed (for messages and values with spaces).
std::string restAfter(const std::string& line, std::size_t words);

// Whole words only; a leading '+' is allowed. Numbers are finite.
std::optional<double> parseNumber(const std::string& s);
std::optional<long long> parseInteger(const std::string& s);
std::optional<int> parseInt32(const std::string& s);
std::optional<bool> parseBool(const std::string& s);
// "WxH" in whole pixels, 1 to 16384 each.
std::optional<engine::Size> parseWindowSize(const std::string& s);

// Sets the value of a `store set|has KEY TYPE VALUE` line (a string is the rest of the line);
// the reason when it cannot, else empty.
std::string runStoreSet(engine::SettingsStore& store, const std::string& line,
                        const std::vector<std::string>& args);

// Runs an `ad ...` line (args[0] == "ad") on the kit; the reason when it cannot, else empty.
std::string runAdLine(ScriptedAdKit& kit, const std::string& line, const std::vector<std::string>& args);

} // namespace common

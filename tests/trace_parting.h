#pragma once
// Where a replay's trace parts from the recorded one: the first line that differs, told by its
// frame, so a fixture that no longer ends where it did says where it went another way.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tracetest {

// Trace lines begin {"t":T,"ev":"EV", as the trace writes them.
inline double lineTime(const std::string& line) {
    const std::string head = "{\"t\":";
    return line.rfind(head, 0) == 0 ? std::strtod(line.c_str() + head.size(), nullptr) : -1;
}

inline bool isLog(const std::string& line) {
    return line.find(",\"ev\":\"log\",") != std::string::npos;
}

// The window's trace also holds the host's own log lines (its sound card, its ad kit, the bot),
// which no replay repeats; `withoutLogs` leaves log lines out of both.
inline std::vector<std::string> withoutLogs(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        if (!isLog(line))
            kept.push_back(line);
    return kept;
}

// Nothing when the two are the same; else the first frame where they part and both lines there.
inline std::optional<std::string> firstParting(const std::vector<std::string>& recorded,
                                               const std::vector<std::string>& replayed) {
    auto frameOf = [](const std::string& line) { return std::to_string(std::llround(lineTime(line) * 60)); };
    auto shown = [](const std::string& line) {
        return line.size() > 400 ? line.substr(0, 400) + "..." : line;
    };
    for (std::size_t i = 0; i < recorded.size() || i < replayed.size(); ++i) {
        if (i < recorded.size() && i < replayed.size() && recorded[i] == replayed[i])
            continue;
        if (i >= replayed.size())
            return "the replay ended at frame " + (replayed.empty() ? "0" : frameOf(replayed.back())) +
                   "; the recording goes on at frame " + frameOf(recorded[i]) + " with\n  " +
                   shown(recorded[i]);
        if (i >= recorded.size())
            return "the recording ended; the replay goes on at frame " + frameOf(replayed[i]) + " with\n  " +
                   shown(replayed[i]);
        return "the traces part at frame " + frameOf(replayed[i]) + " (line " + std::to_string(i + 1) +
               "):\n  recorded: " + shown(recorded[i]) + "\n  replayed: " + shown(replayed[i]);
    }
    return std::nullopt;
}

} // namespace tracetest

/*
 * Turns the text of a recorded session into a ReplayScript in one pass over the lines. Before
 * `launch` it accepts only seed, window and `store has` lines; after it, time lines advance a
 * frame counter and other lines become steps stamped with that counter. The first line it rejects
 * ends the read, with the line number in why.
 */
#include "hosts/common/replay_script.h"

#include <cmath>
#include <cstdint>

#include "hosts/common/script_words.h"

namespace common {
namespace {
// Recordings count frames; a hand-written `advance` is read at the game's 60 frames a second.
constexpr double kFramesPerSecond = 60;
// As glimmoto-sim: one line runs at most an hour.
constexpr long long kMaxFramesPerLine = 3600LL * 60;
} // namespace

std::optional<ReplayScript> ReplayScript::read(std::istream& in, std::string& why) {
    ReplayScript script;
    bool launched = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // getline drops the newline but leaves the carriage return of a CRLF file, which would
        // otherwise stay in the stored line.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        std::vector<std::string> words = splitWords(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        const std::string& cmd = words[0];
        auto bad = [&](const std::string& what) {
            why = "line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        if (!launched) {
            if (cmd == "launch" && words.size() == 1) {
                launched = true;
            } else if (cmd == "seed" && words.size() == 2) {
                auto n = parseInteger(words[1]);
                if (!n || *n < 0 || *n > UINT32_MAX)
                    return bad("not a seed: " + words[1]);
                script.seed = static_cast<std::uint32_t>(*n);
            } else if (cmd == "window" && words.size() == 2) {
                script.window = parseWindowSize(words[1]);
                if (!script.window)
                    return bad("not a window size: " + words[1]);
            } else if (cmd == "store" && words.size() >= 4 && words[1] == "has") {
                // cmd refers into words, so nothing may read it once words has been moved away.
                script.setup.push_back({0, number, line, std::move(words)});
            } else {
                return bad("a recorded session starts with seed, window and launch, not '" + line + "'");
            }
            continue;
        }
        if (cmd == "frames" || cmd == "advance") {
            long long count = -1;
            if (words.size() == 2 && cmd == "frames") {
                count = parseInteger(words[1]).value_or(-1);
            } else if (words.size() == 2) {
                auto s = parseNumber(words[1]);
                // Seconds round to the nearest frame: 1.5 becomes 90 and 0.01 becomes 1. A
                // negative or unreadable number becomes -1, which the range check rejects.
                count = s && *s >= 0 ? std::llround(*s * kFramesPerSecond) : -1;
            }
            if (count < 0 || count > kMaxFramesPerLine)
                return bad("not a stretch of frames: " + line);
            // Time lines are not kept as steps: after `frames 10`, a touch and `frames 5`, the
            // touch has frame 10 and the total is 15.
            script.frames += static_cast<std::uint64_t>(count);
            continue;
        }
        script.steps.push_back({script.frames, number, line, std::move(words)});
    }
    if (!launched) {
        why = "no launch line: this is no recorded session";
        return std::nullopt;
    }
    return script;
}

} // namespace common

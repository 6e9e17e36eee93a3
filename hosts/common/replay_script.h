#pragma once
// A recorded session read back for a host that plays it in real time (the window): the seed and
// window size it opened with, then each line after `launch` with the frame it comes before.
// glimmoto-sim needs none of this; it runs the file line by line.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"

namespace common {

struct ReplayStep {
    std::uint64_t frame = 0; // frames run since launch when the line is due
    int lineNumber = 0;
    std::string line;
    std::vector<std::string> words;
};

struct ReplayScript {
    std::optional<std::uint32_t> seed;
    std::optional<engine::Size> window;
    std::vector<ReplayStep> setup; // `store has` lines: what the store held before launch
    std::vector<ReplayStep> steps;
    std::uint64_t frames = 0; // the whole session's length in frames

    // Reads a script; why says what is wrong when it is not a recorded session (no launch, a
    // stretch of time that is not whole frames). Lines it cannot read are kept for the host to
    // report as it meets them.
    static std::optional<ReplayScript> read(std::istream& in, std::string& why);
};

} // namespace common

#pragma once
// Small helpers shared by the app, bridge and toolkit tests: reading the headless trace in order.
#include <string>
#include <vector>

#include "app/globals.h"
#include "hosts/headless/headless_game.h"

namespace shelltest {

// One expected trace event: ev plus, optionally, one key whose string value must match.
struct Expect {
    std::string ev;
    std::string key;
    std::string value;
};

inline bool matches(const headless::TraceEvent& e, const Expect& x) {
    if (e.ev() != x.ev)
        return false;
    if (x.key.empty())
        return true;
    return e.str(x.key) == x.value || e.raw(x.key) == x.value;
}

// Index of the first event at or after `from` that matches; -1 when none.
inline int find(const std::vector<headless::TraceEvent>& trace, const Expect& x, int from = 0) {
    for (int i = from; i < static_cast<int>(trace.size()); ++i) {
        if (matches(trace[static_cast<std::size_t>(i)], x))
            return i;
    }
    return -1;
}

inline int count(const std::vector<headless::TraceEvent>& trace, const Expect& x) {
    int n = 0;
    for (const auto& e : trace)
        n += matches(e, x) ? 1 : 0;
    return n;
}

// The whole trace, one line per event, for failure messages.
inline std::string lines(const std::vector<headless::TraceEvent>& trace) {
    std::string out;
    for (const auto& e : trace)
        out += e.line() + "\n";
    return out;
}

// Engine log lines with exactly this text.
inline int logCount(const headless::HeadlessGame& game, const std::string& text) {
    return count(game.trace(), {"log", "text", text});
}

} // namespace shelltest

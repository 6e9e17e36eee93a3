/*
 * Appends each analytics event to a file as one JSON object on its own line, and logs only the
 * first failure.
 */
#include "hosts/desktop/jsonl_analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/log.h"
#include "hosts/common/json_line.h"

namespace desktop {

// With no parameters the line still carries an empty "params" object.
std::string JsonlAnalytics::line(const std::string& name, const platform::AnalyticsParams& params) {
    std::string out = "{\"event\":" + common::jsonString(name) + ",\"params\":{";
    bool first = true;
    for (const auto& [key, value] : params) {
        if (!first)
            out += ',';
        first = false;
        out += common::jsonString(key) + ":" + common::jsonString(value);
    }
    return out + "}}";
}

void JsonlAnalytics::logEvent(const std::string& name, const platform::AnalyticsParams& params) {
    // Opened per event: a crash later loses nothing already logged.
    std::FILE* f = std::fopen(path_.c_str(), "a");
    bool ok = f != nullptr;
    if (f) {
        const std::string text = line(name, params) + "\n";
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // The close stands first in the test so that it runs even after a short write. Buffered
        // text may reach the disk only here, so a full disk can show up as a failed close.
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok && !warned_) {
        warned_ = true; // once: a full disk should not flood the log
        engine::log("analytics: cannot append to %s: %s", path_.c_str(), std::strerror(errno));
    }
}

} // namespace desktop

/*
 * Builds the params object by hand, then sends the finished event to the tracer.
 */
#include "hosts/headless/recording_analytics.h"

namespace headless {

void RecordingAnalytics::logEvent(const std::string& name, const platform::AnalyticsParams& params) {
    std::string object = "{";
    for (const auto& [key, value] : params) {
        // Length 1 means only the opening brace is there, so the first pair gets no comma.
        if (object.size() > 1)
            object += ',';
        object += common::jsonString(key) + ":" + common::jsonString(value);
    }
    object += '}';
    trace_(common::JsonLine("analytics").str("event", name).raw("params", object));
}

} // namespace headless

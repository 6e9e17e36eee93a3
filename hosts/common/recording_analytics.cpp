/*
 * Writes each analytics event to the tracer as a JSON line, with its parameters as a nested
 * object, before passing it to the inner kit if there is one.
 */
#include "hosts/common/recording_analytics.h"

namespace common {

void RecordingAnalytics::logEvent(const std::string& name, const platform::AnalyticsParams& params) {
    std::string object = "{";
    for (const auto& [key, value] : params) {
        if (object.size() > 1)
            object += ',';
        object += jsonString(key) + ":" + jsonString(value);
    }
    object += '}';
    trace_(JsonLine("analytics").str("event", name).raw("params", object));
    if (inner_)
        inner_->logEvent(name, params);
}

} // namespace common

/*
 * Turns analytics calls into trace lines through a callback given at construction. The callback
 * runs inside logEvent, before it returns.
 */
#pragma once
// Analytics that records each event as {"ev":"analytics","event":..,"params":{..}}.
#include <functional>

#include "engine/platform/analytics_kit.h"
#include "hosts/common/json_line.h"

namespace headless {

class RecordingAnalytics : public platform::AnalyticsKit {
public:
    using Tracer = std::function<void(const common::JsonLine&)>;
    // The tracer must be callable: an empty std::function throws when the first event is logged.
    explicit RecordingAnalytics(Tracer tracer) : trace_(std::move(tracer)) {}
    void init() override {}
    void logEvent(const std::string& name, const platform::AnalyticsParams& params) override;

private:
    Tracer trace_;
};

} // namespace headless

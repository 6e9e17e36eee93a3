#pragma once
// Analytics that records each event as {"ev":"analytics","event":..,"params":{..}}, and passes
// it on to the host's own kit when given one.
#include <functional>

#include "engine/platform/analytics_kit.h"
#include "hosts/common/json_line.h"

namespace common {

class RecordingAnalytics : public platform::AnalyticsKit {
public:
    using Tracer = std::function<void(const JsonLine&)>;
    explicit RecordingAnalytics(Tracer tracer, platform::AnalyticsKit* inner = nullptr)
        : trace_(std::move(tracer)), inner_(inner) {}
    void init() override {
        if (inner_)
            inner_->init();
    }
    void logEvent(const std::string& name, const platform::AnalyticsParams& params) override;

private:
    Tracer trace_;
    platform::AnalyticsKit* inner_;
};

} // namespace common

#pragma once
// Analytics as JSON lines appended to a file: {"event":"MainScreen","params":{"item_id":"LId5",...}}.
#include <string>

#include "engine/platform/analytics_kit.h"

namespace desktop {

class JsonlAnalytics : public platform::AnalyticsKit {
public:
    explicit JsonlAnalytics(std::string path) : path_(std::move(path)) {}
    void init() override {}
    void logEvent(const std::string& name, const platform::AnalyticsParams& params) override;
    const std::string& path() const { return path_; }

    // One event as its line of JSON, without the newline.
    static std::string line(const std::string& name, const platform::AnalyticsParams& params);

private:
    std::string path_;
    bool warned_ = false;
};

} // namespace desktop

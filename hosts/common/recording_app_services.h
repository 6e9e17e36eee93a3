#pragma once
// App services that record each address the game opens as {"ev":"url","url":..}, and pass the
// call on to the host's own services when given them.
#include <functional>

#include "engine/platform/app_services.h"
#include "hosts/common/json_line.h"

namespace common {

class RecordingAppServices : public platform::AppServices {
public:
    using Tracer = std::function<void(const JsonLine&)>;
    explicit RecordingAppServices(Tracer tracer, platform::AppServices* inner = nullptr)
        : trace_(std::move(tracer)), inner_(inner) {}
    void openUrl(const std::string& url) override {
        trace_(JsonLine("url").str("url", url));
        if (inner_)
            inner_->openUrl(url);
    }
    std::string configValue(const std::string& key) override {
        return inner_ ? inner_->configValue(key) : std::string();
    }

private:
    Tracer trace_;
    platform::AppServices* inner_;
};

} // namespace common

#pragma once
// App services that record each address the game opens as {"ev":"url","url":..}.
#include <functional>

#include "engine/platform/app_services.h"
#include "hosts/common/json_line.h"

namespace headless {

class RecordingAppServices : public platform::AppServices {
public:
    using Tracer = std::function<void(const common::JsonLine&)>;
    explicit RecordingAppServices(Tracer tracer) : trace_(std::move(tracer)) {}
    void openUrl(const std::string& url) override { trace_(common::JsonLine("url").str("url", url)); }

private:
    Tracer trace_;
};

} // namespace headless

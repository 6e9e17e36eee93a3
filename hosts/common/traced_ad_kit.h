#pragma once
// Writes every call the game makes on an ad kit to the trace, answers included, and passes it
// on to the kit that does the work (scripted, simulated or recorded).
#include <functional>
#include <string>

#include "engine/platform/ad_kit.h"
#include "hosts/common/json_line.h"

namespace common {

class TracedAdKit : public platform::AdKit {
public:
    using Tracer = std::function<void(const JsonLine&)>;
    TracedAdKit(platform::AdKit& inner, Tracer tracer) : inner_(inner), trace_(std::move(tracer)) {}

    void init() override;
    void setListener(platform::AdKitListener* listener) override;
    void setAnalyticsCollectionEnabled(bool enabled) override;
    void cache(const std::string& name) override;
    bool isAvailable(const std::string& name) override;
    void show(const std::string& name) override;
    void hide(const std::string& name) override;
    int bannerHeightInPixels(const std::string& name) override;

private:
    void traceOp(const char* op, const std::string& name);

    platform::AdKit& inner_;
    Tracer trace_;
};

} // namespace common

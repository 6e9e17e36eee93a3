/*
 * Forwards each ad kit call to the wrapped kit and hands the tracer one line about it. Commands
 * are traced before they are forwarded, except for setting the listener; questions are traced
 * afterwards, because their line carries the answer.
 */
#include "hosts/common/traced_ad_kit.h"

namespace common {

void TracedAdKit::traceOp(const char* op, const std::string& name) {
    // Calling an empty std::function throws, so without a tracer nothing is written.
    if (trace_)
        trace_(JsonLine("ad").str("op", op).str("name", name));
}

void TracedAdKit::init() {
    traceOp("init", "");
    inner_.init();
}

void TracedAdKit::setListener(platform::AdKitListener* listener) {
    // The wrapped kit gets the listener itself, so its callbacks do not pass through this class.
    inner_.setListener(listener);
    traceOp("listener", "");
}

void TracedAdKit::setAnalyticsCollectionEnabled(bool enabled) {
    if (trace_)
        trace_(JsonLine("ad").str("op", "collection").str("name", "").boolean("enabled", enabled));
    inner_.setAnalyticsCollectionEnabled(enabled);
}

void TracedAdKit::cache(const std::string& name) {
    traceOp("cache", name);
    inner_.cache(name);
}

bool TracedAdKit::isAvailable(const std::string& name) {
    // Asked once, so the traced value is the very one the caller gets.
    const bool yes = inner_.isAvailable(name);
    if (trace_)
        trace_(JsonLine("ad").str("op", "available").str("name", name).boolean("value", yes));
    return yes;
}

void TracedAdKit::show(const std::string& name) {
    traceOp("show", name);
    inner_.show(name);
}

void TracedAdKit::hide(const std::string& name) {
    traceOp("hide", name);
    inner_.hide(name);
}

int TracedAdKit::bannerHeightInPixels(const std::string& name) {
    const int height = inner_.bannerHeightInPixels(name);
    if (trace_)
        trace_(JsonLine("ad").str("op", "bannerHeight").str("name", name).integer("value", height));
    return height;
}

} // namespace common

/*
 * Records the game's ad calls as "ad" trace lines and lets a script play the ad network through
 * the listener the game registered. The two sides meet in two sets of names, one for what is
 * available and one for what is shown. The sets are not checked against each other, so a placement
 * can be shown without having been loaded. With no listener set, script events are dropped, but
 * their changes to the sets stay.
 */
#include "hosts/headless/scripted_ad_kit.h"

namespace headless {

void ScriptedAdKit::traceOp(const char* op, const std::string& name) {
    if (trace_)
        trace_(common::JsonLine("ad").str("op", op).str("name", name));
}

void ScriptedAdKit::init() {
    traceOp("init", "");
}

void ScriptedAdKit::setListener(platform::AdKitListener* listener) {
    listener_ = listener;
    traceOp("listener", "");
}

void ScriptedAdKit::setAnalyticsCollectionEnabled(bool enabled) {
    if (trace_)
        trace_(common::JsonLine("ad").str("op", "collection").str("name", "").boolean("enabled", enabled));
}

void ScriptedAdKit::cache(const std::string& name) {
    traceOp("cache", name);
}

bool ScriptedAdKit::isAvailable(const std::string& name) {
    bool yes = available(name);
    if (trace_)
        trace_(common::JsonLine("ad").str("op", "available").str("name", name).boolean("value", yes));
    return yes;
}

void ScriptedAdKit::show(const std::string& name) {
    traceOp("show", name);
    shown_.insert(name);
}

void ScriptedAdKit::hide(const std::string& name) {
    traceOp("hide", name);
    shown_.erase(name);
}

int ScriptedAdKit::bannerHeightInPixels(const std::string& name) {
    if (trace_)
        trace_(common::JsonLine("ad")
                   .str("op", "bannerHeight")
                   .str("name", name)
                   .integer("value", bannerHeight_));
    return bannerHeight_;
}

// The set changes before the listener is told, so a listener that calls isAvailable inside the
// callback already gets true.
void ScriptedAdKit::load(const std::string& name) {
    available_.insert(name);
    if (listener_)
        listener_->adViewDidReceiveAd(name);
}

void ScriptedAdKit::fail(const std::string& name, const std::string& message) {
    available_.erase(name);
    if (listener_)
        listener_->adViewDidFailToReceiveAdWithError(name, message);
}

// Leaves shown_ alone, which follows show, hide and dismiss.
void ScriptedAdKit::present(const std::string& name) {
    if (listener_)
        listener_->adViewWillPresentScreen(name);
}

void ScriptedAdKit::willDismiss(const std::string& name) {
    if (listener_)
        listener_->adViewWillDismissScreen(name);
}

// Availability is kept, so the name still answers true in isAvailable until fail removes it.
void ScriptedAdKit::dismiss(const std::string& name) {
    shown_.erase(name);
    if (listener_)
        listener_->adViewDidDismissScreen(name);
}

void ScriptedAdKit::reward(const std::string& name, const std::string& currency, double amount) {
    if (listener_)
        listener_->reward(name, currency, amount);
}

void ScriptedAdKit::leave(const std::string& name) {
    if (listener_)
        listener_->adViewWillLeaveApplication(name);
}

} // namespace headless

/*
 * Plays the ad network's part: load, fail and dismiss update the sets of available or shown names
 * and then call the listener. Without a listener the state still changes and the notice is
 * dropped. present leaves shown_ alone, because show and hide set it from the game's side.
 */
#include "hosts/common/scripted_ad_kit.h"

namespace common {

void ScriptedAdKit::setAvailable(const std::string& name, bool yes) {
    if (yes)
        available_.insert(name);
    else
        available_.erase(name);
}

void ScriptedAdKit::load(const std::string& name) {
    // Updated before the callback, so a listener that asks isAvailable there gets the new answer.
    available_.insert(name);
    if (listener_)
        listener_->adViewDidReceiveAd(name);
}

void ScriptedAdKit::fail(const std::string& name, const std::string& message) {
    available_.erase(name);
    if (listener_)
        listener_->adViewDidFailToReceiveAdWithError(name, message);
}

void ScriptedAdKit::present(const std::string& name) {
    if (listener_)
        listener_->adViewWillPresentScreen(name);
}

void ScriptedAdKit::willDismiss(const std::string& name) {
    if (listener_)
        listener_->adViewWillDismissScreen(name);
}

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

} // namespace common

#include "hosts/desktop/no_fill_ad_kit.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "hosts/desktop/simulated_ad_kit.h"

namespace desktop {

std::unique_ptr<HostAdKit> makeHostAdKit(bool pretendAds) {
    if (pretendAds)
        return std::make_unique<SimulatedAdKit>();
    return std::make_unique<NoFillAdKit>();
}

void NoFillAdKit::cache(const std::string& name) {
    // A request already on its way is not asked twice.
    const bool asked =
        std::any_of(requests_.begin(), requests_.end(), [&](const Request& r) { return r.name == name; });
    if (!asked)
        requests_.push_back({name, kAnswerSeconds});
}

void NoFillAdKit::show(const std::string& name) {
    // The game shows only what the kit says is available; nothing ever is.
    engine::log("ads: '%s' is not loaded; nothing to show", name.c_str());
}

void NoFillAdKit::tick(double dt) {
    if (!(dt > 0))
        dt = 0;
    std::vector<std::string> answered;
    for (auto it = requests_.begin(); it != requests_.end();) {
        it->left -= dt;
        if (it->left <= 0) {
            answered.push_back(std::move(it->name));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    // An answer may ask again; that request waits its own time.
    if (!listener_)
        return;
    for (const std::string& name : answered)
        listener_->adViewDidFailToReceiveAdWithError(name, kNoFill);
}

} // namespace desktop

#include "engine/actions/action.h"

#include <algorithm>

#include "engine/base/seconds.h"

namespace engine {

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    first_ = true;
}

bool IntervalAction::step(double dt, double& leftover) {
    if (first_) {
        // A fresh action shows its starting state before time moves it on.
        first_ = false;
        if (duration_ > 0) {
            update(0);
        }
    }
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        // May be a hair below zero within the slack; the next step absorbs it, so chains stay exact.
        leftover = duration_ > 0 ? elapsed_ - duration_ : std::max(0.0, elapsed_);
        elapsed_ = std::max(elapsed_, duration_);
        update(1);
        return true;
    }
    leftover = 0;
    update(float(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
    return false;
}

} // namespace engine

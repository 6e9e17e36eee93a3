// Elastic easing around a timed action.
#include "engine/actions/actions.h"
#include "engine/base/log.h"

namespace engine::actions {
namespace {

class Elastic : public IntervalAction {
public:
    Elastic(Ref<IntervalAction> inner, float period, bool out)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), period_(period), out_(out) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        inner_->start(target);
    }
    void stop() override { inner_->stop(); }
    // Overshoots past 0 and 1 on purpose: that is the spring.
    void update(float t) override {
        inner_->update(out_ ? easing::elasticOut(t, period_) : easing::elasticIn(t, period_));
    }

private:
    Ref<IntervalAction> inner_;
    float period_;
    bool out_;
};

Ref<Action> elastic(Ref<Action> inner, float period, bool out) {
    if (!inner) {
        return nullptr;
    }
    auto* timed = dynamic_cast<IntervalAction*>(inner.get());
    if (!timed) {
        // Sequences and repeats carry time step by step and cannot be reshaped; run them plain.
        log("elastic easing needs a timed action; running it without easing");
        return inner;
    }
    if (period <= 0) {
        period = 0.3f;
    }
    return new (std::nothrow) Elastic(Ref<IntervalAction>(timed), period, out);
}

} // namespace

Ref<Action> elasticOut(Ref<Action> inner, float period) {
    return elastic(std::move(inner), period, true);
}
Ref<Action> elasticIn(Ref<Action> inner, float period) {
    return elastic(std::move(inner), period, false);
}

} // namespace engine::actions

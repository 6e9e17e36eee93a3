// Progress bars get their own file so only users of progressTo link the progress timer.
#include "engine/actions/actions.h"
#include "engine/base/seconds.h"
#include "engine/ui/progress_timer.h"

namespace engine::actions {
namespace {

class ProgressTo : public IntervalAction {
public:
    ProgressTo(double duration, float percent) : IntervalAction(duration), to_(percent) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        bar_ = dynamic_cast<ProgressTimer*>(target);
        from_ = bar_ ? bar_->percentage() : 0;
    }
    void update(float t) override {
        if (bar_) {
            bar_->setPercentage(from_ + (to_ - from_) * t);
        }
    }

private:
    float to_;
    float from_ = 0;
    ProgressTimer* bar_ = nullptr;
};

} // namespace

Ref<Action> progressTo(float duration, float percent) {
    return new (std::nothrow) ProgressTo(exactSeconds(duration), percent);
}

} // namespace engine::actions

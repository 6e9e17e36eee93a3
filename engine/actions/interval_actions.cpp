// Move, jump, rotate, scale, fade and delay.
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/base/seconds.h"
#include "engine/node/node.h"

namespace engine::actions {
namespace {

// Relative moves add only what changed since their last step, so moves running together add up
// and a position set from outside in between is kept.
class RelativeMove : public IntervalAction {
public:
    RelativeMove(double duration, Vec2 delta, bool absolute, float height = 0, int jumps = 0)
        : IntervalAction(duration), delta_(delta), goal_(delta), absolute_(absolute), height_(height),
          jumps_(jumps) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        if (absolute_) {
            // Measured from goal_ on each start, so a repeated moveTo aims at the same point
            // again: goal x 100 from x 30 gives a delta of 70, and a second round starting at 100
            // gives 0.
            delta_ = goal_ - target->position();
        }
        // A new round has moved nothing yet. Keeping the old total would make the first update of
        // a repeat pull the node back by the previous round's whole offset.
        applied_ = {};
    }
    void update(float t) override {
        Vec2 offset = delta_ * t;
        // Without jumps, height has no effect and the path is straight. With 2 jumps of height 50,
        // t = 0.25 gives f = 0.5 and an arc of 50; at t = 1 f is 0, so the node ends on the plain
        // delta.
        if (jumps_ > 0) {
            const float f = std::fmod(t * float(jumps_), 1.0f);
            offset.y += height_ * 4 * f * (1 - f);
        }
        target_->setPosition(target_->position() + (offset - applied_));
        applied_ = offset;
    }

private:
    Vec2 delta_;
    Vec2 goal_;
    bool absolute_;
    float height_;
    int jumps_;
    Vec2 applied_;
};

class Rotate : public IntervalAction {
public:
    Rotate(double duration, float degrees, bool absolute)
        : IntervalAction(duration), amount_(degrees), absolute_(absolute) {}

    // from_ is captured here and update() writes absolute angles from it, so unlike moves,
    // rotations running together overwrite each other.
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->rotation();
        diff_ = amount_;
        if (absolute_) {
            // The shorter way round.
            diff_ = std::fmod(amount_ - from_, 360.0f);
            // fmod keeps the sign of its dividend and leaves less than a full turn either way, so
            // one correction is enough: from 350 to 10 gives -340, then 20; from 10 to 350 gives
            // 340, then -20.
            if (diff_ > 180) {
                diff_ -= 360;
            }
            if (diff_ < -180) {
                diff_ += 360;
            }
        }
    }
    void update(float t) override { target_->setRotation(from_ + diff_ * t); }

private:
    float amount_;
    bool absolute_;
    float from_ = 0;
    float diff_ = 0;
};

class Scale : public IntervalAction {
public:
    Scale(double duration, float sx, float sy, bool absolute)
        : IntervalAction(duration), sx_(sx), sy_(sy), absolute_(absolute) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
        // scaleBy multiplies the scale found at start, so 2 scaled by 1.5 ends at 3, and each
        // repeat compounds.
        toX_ = absolute_ ? sx_ : fromX_ * sx_;
        toY_ = absolute_ ? sy_ : fromY_ * sy_;
    }
    void update(float t) override {
        target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }

private:
    float sx_, sy_;
    bool absolute_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class Fade : public IntervalAction {
public:
    Fade(double duration, std::uint8_t to) : IntervalAction(duration), to_(to) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->opacity();
    }
    void update(float t) override {
        // Whole steps toward the goal, reached only at the end: a fade-in from 254 keeps a control
        // locked (below 255) for the whole fade.
        const float value = float(from_) + (float(to_) - float(from_)) * t;
        // Clamped before the cast because elastic easing can push the value past the goal, and
        // converting an out-of-range float to uint8_t is undefined: 200 to 255 at t = 1.1 gives
        // 260.5, stored as 255.
        target_->setOpacity(std::uint8_t(std::trunc(std::fmin(255.0f, std::fmax(0.0f, value)))));
    }

private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

class Delay : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    // Only the duration matters, as when it holds back the next step of a Sequence.
    void update(float) override {}
};

} // namespace

Ref<Action> moveTo(float duration, Vec2 position) {
    return new (std::nothrow) RelativeMove(exactSeconds(duration), position, true);
}
Ref<Action> moveBy(float duration, Vec2 delta) {
    return new (std::nothrow) RelativeMove(exactSeconds(duration), delta, false);
}
Ref<Action> jumpTo(float duration, Vec2 position, float height, int jumps) {
    return new (std::nothrow) RelativeMove(exactSeconds(duration), position, true, height, jumps);
}
Ref<Action> jumpBy(float duration, Vec2 delta, float height, int jumps) {
    return new (std::nothrow) RelativeMove(exactSeconds(duration), delta, false, height, jumps);
}
Ref<Action> rotateTo(float duration, float degrees) {
    return new (std::nothrow) Rotate(exactSeconds(duration), degrees, true);
}
Ref<Action> rotateBy(float duration, float degrees) {
    return new (std::nothrow) Rotate(exactSeconds(duration), degrees, false);
}
Ref<Action> scaleTo(float duration, float scale) {
    return scaleTo(duration, scale, scale);
}
Ref<Action> scaleTo(float duration, float scaleX, float scaleY) {
    return new (std::nothrow) Scale(exactSeconds(duration), scaleX, scaleY, true);
}
Ref<Action> scaleBy(float duration, float scale) {
    return scaleBy(duration, scale, scale);
}
Ref<Action> scaleBy(float duration, float scaleX, float scaleY) {
    return new (std::nothrow) Scale(exactSeconds(duration), scaleX, scaleY, false);
}
Ref<Action> fadeIn(float duration) {
    // Starts from the node's current opacity, not from 0, so a node already at 255 shows no
    // change.
    return fadeTo(duration, 255);
}
Ref<Action> fadeOut(float duration) {
    return fadeTo(duration, 0);
}
Ref<Action> fadeTo(float duration, std::uint8_t opacity) {
    return new (std::nothrow) Fade(exactSeconds(duration), opacity);
}
Ref<Action> delay(float duration) {
    return new (std::nothrow) Delay(exactSeconds(duration));
}

} // namespace engine::actions

// Actions that act the moment they are reached.
#include "engine/actions/actions.h"
#include "engine/node/node.h"

namespace engine::actions {
namespace {

class Instant : public Action {
public:
    // Uses no time: the whole dt goes back as leftover, so a Sequence starts its next step within
    // the same call.
    bool step(double dt, double& leftover) override {
        leftover = dt;
        act();
        return true;
    }
    virtual void act() = 0;
};

class Call : public Instant {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void act() override {
        // An empty function is skipped and the action still finishes, since calling it would
        // throw.
        if (fn_) {
            fn_();
        }
    }

private:
    std::function<void()> fn_;
};

class RemoveSelf : public Instant {
public:
    // If this leaves the node no longer running, Sequence and Repeat stop there instead of
    // starting the next step.
    void act() override { target_->removeFromParent(); }
};

class Place : public Instant {
public:
    explicit Place(Vec2 p) : position_(p) {}
    // Sets an absolute position; a move running alongside adds its next change on top.
    void act() override { target_->setPosition(position_); }

private:
    Vec2 position_;
};

class SetVisible : public Instant {
public:
    explicit SetVisible(bool v) : visible_(v) {}
    void act() override { target_->setVisible(visible_); }

private:
    bool visible_;
};

} // namespace

Ref<Action> call(std::function<void()> fn) {
    return new (std::nothrow) Call(std::move(fn));
}
Ref<Action> removeSelf() {
    return new (std::nothrow) RemoveSelf();
}
Ref<Action> place(Vec2 position) {
    return new (std::nothrow) Place(position);
}
Ref<Action> show() {
    return new (std::nothrow) SetVisible(true);
}
Ref<Action> hide() {
    return new (std::nothrow) SetVisible(false);
}

} // namespace engine::actions

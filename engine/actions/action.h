#pragma once
// An action changes a node over time. step() advances it and reports whether it has finished,
// handing back the time it did not use so that a following step in a sequence gets it.
#include "engine/base/ref.h"

namespace engine {

class Node;

class Action : public RefCounted {
public:
    // Binds the action to its node and resets its clock; composite actions restart children this way.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds. Returns true once finished; leftover gets the unused part of dt.
    virtual bool step(double dt, double& leftover) = 0;
    virtual void stop() {}
    virtual double duration() const { return 0; }

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = -1;
};

// A timed action driven by update(t) with t from 0 to 1; a zero-length one finishes at once.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration) {}
    void start(Node* target) override;
    bool step(double dt, double& leftover) override;
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }
    virtual void update(float t) = 0;

private:
    double duration_;
    double elapsed_ = 0;
    bool first_ = true;
};

} // namespace engine

// Sequence, spawn, repeat and repeat-for-ever. Each hands the time a finished step did not use
// to the next one, so long chains end exactly when their durations add up to.
#include <algorithm>
#include <limits>

#include "engine/actions/actions.h"
#include "engine/node/node.h"

namespace engine::actions {
namespace {

std::vector<Ref<Action>> withoutNulls(std::vector<Ref<Action>> list) {
    std::erase_if(list, [](const Ref<Action>& a) { return !a; });
    return list;
}

// A step that removed its own node ends the chain: nothing after it may act on a dead node.
bool targetGone(const Node* target) {
    return target && !target->isRunning();
}

class Sequence : public Action {
public:
    explicit Sequence(std::vector<Ref<Action>> steps) : steps_(std::move(steps)) {}

    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        if (!steps_.empty()) {
            steps_[0]->start(target);
        }
    }
    bool step(double dt, double& leftover) override {
        double remaining = dt;
        while (index_ < steps_.size()) {
            double unused = 0;
            if (!steps_[index_]->step(remaining, unused)) {
                leftover = 0;
                return false;
            }
            remaining = unused;
            if (++index_ < steps_.size()) {
                if (targetGone(target_)) {
                    leftover = 0;
                    return false;
                }
                steps_[index_]->start(target_);
            }
        }
        leftover = remaining;
        return true;
    }
    void stop() override {
        if (index_ < steps_.size()) {
            steps_[index_]->stop();
        }
    }
    double duration() const override {
        double total = 0;
        for (const auto& s : steps_) {
            total += s->duration();
        }
        return total;
    }

private:
    std::vector<Ref<Action>> steps_;
    std::size_t index_ = 0;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<Ref<Action>> together) : parts_(std::move(together)), done_(parts_.size()) {}

    void start(Node* target) override {
        Action::start(target);
        std::fill(done_.begin(), done_.end(), false);
        for (auto& p : parts_) {
            p->start(target);
        }
    }
    bool step(double dt, double& leftover) override {
        bool all = true;
        double unusedByLast = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (done_[i]) {
                continue;
            }
            double unused = 0;
            if (parts_[i]->step(dt, unused)) {
                done_[i] = true;
                unusedByLast = std::min(unusedByLast, unused);
            } else {
                all = false;
            }
            if (targetGone(target_)) {
                break;
            }
        }
        if (!all) {
            leftover = 0;
            return false;
        }
        // Finishes with the longest part: only what that one left over carries on.
        leftover = unusedByLast == std::numeric_limits<double>::infinity() ? dt : unusedByLast;
        return true;
    }
    void stop() override {
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (!done_[i]) {
                parts_[i]->stop();
            }
        }
    }
    double duration() const override {
        double longest = 0;
        for (const auto& p : parts_) {
            longest = std::max(longest, p->duration());
        }
        return longest;
    }

private:
    std::vector<Ref<Action>> parts_;
    std::vector<bool> done_;
};

// Rounds a repeat runs within one step. Ordinary rounds (longer than a hundredth of a frame) never
// reach it, so their timing stays exact; far shorter ones (a random 1e-9 s) would otherwise loop
// millions of times in a frame, so past it the rest of the step's time is let go.
constexpr int kMaxRoundsPerStep = 100;

// times 0: for ever.
class Repeat : public Action {
public:
    Repeat(Ref<Action> inner, std::uint32_t times) : inner_(std::move(inner)), times_(times) {}

    void start(Node* target) override {
        Action::start(target);
        done_ = 0;
        inner_->start(target);
    }
    bool step(double dt, double& leftover) override {
        double remaining = dt;
        for (int rounds = 1;; ++rounds) {
            double unused = 0;
            if (!inner_->step(remaining, unused)) {
                leftover = 0;
                return false;
            }
            ++done_;
            if (times_ != 0 && done_ >= times_) {
                leftover = unused;
                return true;
            }
            if (targetGone(target_)) {
                leftover = 0;
                return false;
            }
            inner_->start(target_);
            // May be zero or a hair below: the next round's first step absorbs it, so rounds do not drift.
            remaining = unused;
            // An instant body repeated for ever runs once a frame rather than spinning.
            if ((times_ == 0 && inner_->duration() <= 0) || rounds >= kMaxRoundsPerStep) {
                leftover = 0;
                return false;
            }
        }
    }
    void stop() override { inner_->stop(); }
    double duration() const override {
        return times_ == 0 ? std::numeric_limits<double>::infinity() : inner_->duration() * times_;
    }

private:
    Ref<Action> inner_;
    std::uint32_t times_;
    std::uint32_t done_ = 0;
};

} // namespace

Ref<Action> sequence(std::vector<Ref<Action>> steps) {
    return new (std::nothrow) Sequence(withoutNulls(std::move(steps)));
}

Ref<Action> spawn(std::vector<Ref<Action>> together) {
    return new (std::nothrow) Spawn(withoutNulls(std::move(together)));
}

Ref<Action> repeat(Ref<Action> inner, std::uint32_t times) {
    if (!inner) {
        return nullptr;
    }
    if (times == 0) {
        return sequence({}); // nothing to repeat: finishes at once
    }
    return new (std::nothrow) Repeat(std::move(inner), times);
}

Ref<Action> repeatForever(Ref<Action> inner) {
    if (!inner) {
        return nullptr;
    }
    return new (std::nothrow) Repeat(std::move(inner), 0);
}

} // namespace engine::actions

/*
 * Plays touches from a queue of steps, each a function that returns true once it has finished.
 * When the queue is empty, runFrame asks the plan for more; otherwise it runs the front step,
 * going on within the frame until a touch is sent or a step has to wait. Entering a new stage or
 * failing drops whatever is still queued.
 */
#include "hosts/common/autoplay_player.h"

#include <utility>

#include "engine/director/director.h"
#include "hosts/common/autoplay_eyes.h"

using engine::Director;
using engine::TouchPhase;
using engine::Vec2;

namespace autoplay {

Player::Player() : enteredAt_(now()) {}

double Player::now() const {
    return Director::instance().time();
}

void Player::touch(TouchPhase phase, Vec2 design) {
    finger_ = design;
    fingerDown_ = phase == TouchPhase::Began || phase == TouchPhase::Moved;
    // Ends runFrame's loop for this frame, so a press and its release reach the game in different
    // frames.
    touched_ = true;
    Director::instance().queueTouch(phase, 0, toPixels(design));
}

void Player::enter(std::string what) {
    status_ = std::move(what);
    enteredAt_ = now();
    misses_ = 0;
    restart_ = true;
}

void Player::fail(std::string why) {
    failed_ = true;
    status_ = "failed: " + std::move(why);
    // Lift a finger still held down, since the queued release is about to be dropped.
    if (fingerDown_)
        touch(TouchPhase::Ended, finger_);
    stopped_ = true;
    restart_ = true;
}

void Player::add(Step step) {
    fresh_.push_back(std::move(step));
}

void Player::waitFor(double seconds) {
    // The deadline is set on the step's first run, so the wait counts from when its turn comes,
    // not from when it was queued.
    add([this, seconds, until = -1.0]() mutable {
        if (until < 0)
            until = now() + seconds;
        return now() >= until;
    });
}

void Player::waitUntil(std::function<bool()> ready, double timeout, std::string what) {
    add([this, ready = std::move(ready), timeout, what = std::move(what), until = -1.0]() mutable {
        if (until < 0)
            until = now() + timeout;
        // Tested before the deadline, so a condition met on the last look still counts.
        if (ready())
            return true;
        if (now() > until)
            fail("timed out waiting for " + what);
        return false;
    });
}

void Player::press(std::function<Vec2()> where) {
    add([this, where = std::move(where)] {
        touch(TouchPhase::Began, where());
        return true;
    });
}

void Player::release() {
    add([this] {
        touch(TouchPhase::Ended, finger_);
        return true;
    });
}

void Player::tap(std::function<Vec2()> where) {
    press(std::move(where));
    release();
}

void Player::dragTo(std::function<Vec2()> target, float pointsPerFrame) {
    add([this, target = std::move(target), pointsPerFrame] {
        // The goal is asked for again every frame, so the drag follows a moving target. From 25
        // points away at 10 a frame, the finger moves 10, 10, then lands exactly on the goal. A
        // zero distance takes the goal branch and is never divided by.
        const Vec2 goal = target();
        const Vec2 d = goal - finger_;
        const float len = d.length();
        const Vec2 next = len <= pointsPerFrame ? goal : finger_ + d * (pointsPerFrame / len);
        touch(TouchPhase::Moved, next);
        return len <= pointsPerFrame;
    });
}

void Player::then(std::function<void()> fn) {
    add([fn = std::move(fn)] {
        fn();
        return true;
    });
}

void Player::runFrame(const std::function<void()>& plan) {
    if (stopped_)
        return;
    engine::Scene* running = Director::instance().runningScene();
    // Queued steps may hold nodes of the old scene, so they must not run in the new one.
    if (running != scene_) {
        scene_ = running;
        fingerDown_ = false;
        steps_.clear();
    }
    if (sinceEntered() > 120) {
        fail("stuck: " + status_);
        return;
    }
    touched_ = false;
    // The cap keeps steps that finish at once without touching from holding up the frame forever.
    for (int guard = 0; guard < 32 && !touched_ && !stopped_; ++guard) {
        fresh_.clear();
        restart_ = false;
        bool done = true;
        if (steps_.empty())
            plan();
        else
            done = steps_.front()();
        if (restart_)
            steps_.clear();
        else if (done && !steps_.empty())
            steps_.pop_front();
        // New steps wait in fresh_ while a step runs, so the queue does not change under it. They
        // then go in front in the order added: if A, ahead of B, adds X and Y, the queue becomes
        // X, Y, B.
        steps_.insert(steps_.begin(), fresh_.begin(), fresh_.end());
        if (!done || (steps_.empty() && !restart_ && fresh_.empty()))
            break; // waiting, or nothing to do yet
    }
    fresh_.clear();
}

} // namespace autoplay

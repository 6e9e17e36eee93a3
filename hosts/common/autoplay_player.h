#pragma once
// The autoplay player's hands and plan: a finger that touches through the director, and a queue
// of small steps, each run once per frame until it is done. The tour and every level strategy
// plan with the same builders.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/math/vec2.h"

namespace engine {
class Scene;
}

namespace autoplay {

// One thing the player does over one or more frames; true once it is done.
using Step = std::function<bool()>;

class Player {
public:
    Player();

    // Runs steps until one touches the game or waits, planning with `plan` whenever the queue is
    // empty. A new scene drops what was planned for the old one.
    void runFrame(const std::function<void()>& plan);

    // --- state ---------------------------------------------------------------------------------
    double now() const;
    // Starts a new stretch of play: the plan is dropped, the stuck timer and the misses restart.
    void enter(std::string what);
    void fail(std::string why);
    bool failed() const { return failed_; }
    bool stopped() const { return stopped_; }
    // Ends the tour (successfully, unless it failed).
    void stop() { stopped_ = true; }
    const std::string& status() const { return status_; }
    void setStatus(std::string what) { status_ = std::move(what); }
    double sinceEntered() const { return now() - enteredAt_; }
    // Counts a try that did not work; true once there were too many.
    bool missedTooOften() { return ++misses_ > 10; }
    engine::Vec2 finger() const { return finger_; }
    void touch(engine::TouchPhase phase, engine::Vec2 design);

    // --- step builders (they go right after the running step, in order) ------------------------
    void add(Step step);
    void waitFor(double seconds);
    void waitUntil(std::function<bool()> ready, double timeout, std::string what);
    void press(std::function<engine::Vec2()> where);
    void release();
    void tap(std::function<engine::Vec2()> where);
    // Moves the finger a few points a frame towards a target that may move while it goes.
    void dragTo(std::function<engine::Vec2()> target, float pointsPerFrame);
    void then(std::function<void()> fn);

private:
    std::deque<Step> steps_;
    std::vector<Step> fresh_; // planned by the running step
    bool restart_ = false;    // the running step cleared the plan
    bool touched_ = false;    // a touch was queued this frame
    bool failed_ = false;
    bool stopped_ = false;
    bool fingerDown_ = false;
    engine::Vec2 finger_;
    std::string status_ = "waiting for the title screen";
    double enteredAt_ = 0;
    int misses_ = 0;
    engine::Scene* scene_ = nullptr; // the scene the steps were planned for
};

} // namespace autoplay

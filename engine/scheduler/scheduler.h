#pragma once
// Timed calls keyed by (target, key). Time is exact: a call due at t0 + d runs in the first frame at
// or after that time, and a repeating call carries the time left over into its next interval.
// Targets that are not running wait (their clocks do not advance).
#include <deque>
#include <functional>
#include <string>

#include "engine/base/position_index.h"
#include "engine/base/tombstone_list.h"

namespace engine {

class Node;

class Scheduler {
public:
    // interval 0 with repeat: every frame. once: runs a single time after delay.
    void scheduleOnce(Node* target, std::function<void()> fn, float delay, const std::string& key);
    void schedule(Node* target, std::function<void(float)> fn, float interval, const std::string& key);
    void scheduleUpdate(Node* target); // target->update(dt) every frame
    void unscheduleUpdate(Node* target);
    // Cancelling a call that is not pending is harmless.
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    // Starts a frame: calls scheduled from now on count from this frame's time and first
    // advance in the next one.
    void beginFrame();
    // One frame: timed calls, then per-frame updates, each in the order they were scheduled, of
    // everything scheduled before the frame began. Calls may schedule, unschedule or remove nodes;
    // nothing dangles, is skipped or runs twice.
    void update(double dt);
    // Drops every entry (director reset).
    void clear();

    std::size_t entryCount() const { return entries_.liveCount(); }

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;
        std::function<void()> once;
        std::function<void(float)> repeat;
        bool isUpdate = false;
        double interval = 0;
        double elapsed = 0;
        double sinceLast = 0;
        bool dead = false;
        bool waiting = true; // scheduled during the current frame
    };
    // A call on target under key, due after interval seconds (a negative one counts as 0).
    static Entry timed(Node* target, const std::string& key, float interval);
    void add(Entry entry);
    // Marks every live entry of target that matches dead and lets its call go.
    template <class Matches> void kill(const Node* target, Matches matches);
    // Drops dead entries once they outnumber the living, never during update().
    void sweep();
    // The timed calls, then the per-frame updates, of the first count entries while the list
    // is of this generation.
    void runCalls(double dt, std::size_t count, unsigned generation);
    void runUpdates(double dt, std::size_t count, unsigned generation);
    // A deque keeps entries in place while calls add more during update().
    TombstoneList<Entry, std::deque<Entry>> entries_;
    PositionIndex byTarget_;
};

} // namespace engine

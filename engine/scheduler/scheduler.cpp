#include "engine/scheduler/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ref.h"
#include "engine/base/seconds.h"
#include "engine/node/node.h"

namespace engine {
namespace {

// Keeps a node alive while its own call runs (the call may remove it from the scene).
Ref<Node> holdTarget(Node* target) {
    // A null target, or one with a count of zero, gets no hold, and its call runs without one.
    if (target && target->referenceCount() > 0) {
        return Ref<Node>(target);
    }
    return nullptr;
}

bool targetWaits(const Node* target) {
    return target && !target->isRunning();
}

} // namespace

Scheduler::Entry Scheduler::timed(Node* target, const std::string& key, float interval) {
    Entry e;
    e.target = target;
    e.key = key;
    e.interval = std::max(0.0, exactSeconds(interval));
    return e;
}

template <class Matches> void Scheduler::kill(const Node* target, Matches matches) {
    // Letting a call go may release nodes that unschedule their own: the list walks a copy.
    entries_.forEachLiveAt(byTarget_.positions(target), [&](Entry& e) {
        if (e.target != target || !matches(e)) {
            return;
        }
        entries_.bury(e);
        const std::function<void()> once = std::move(e.once);
        const std::function<void(float)> repeat = std::move(e.repeat);
    });
}

void Scheduler::add(Entry entry) {
    // One entry per (target, key): scheduling again replaces the pending call.
    kill(entry.target, [&](const Entry& e) { return e.isUpdate == entry.isUpdate && e.key == entry.key; });
    const Node* target = entry.target;
    byTarget_.add(target, entries_.push(std::move(entry)));
    sweep();
}

void Scheduler::scheduleOnce(Node* target, std::function<void()> fn, float delay, const std::string& key) {
    // An empty function is turned away before add, so a call already pending under this key stays.
    if (!fn) {
        return;
    }
    Entry e = timed(target, key, delay);
    e.once = std::move(fn);
    add(std::move(e));
}

void Scheduler::schedule(Node* target, std::function<void(float)> fn, float interval,
                         const std::string& key) {
    if (!fn) {
        return;
    }
    Entry e = timed(target, key, interval);
    e.repeat = std::move(fn);
    add(std::move(e));
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) {
        return;
    }
    // A live update entry is kept as it is; going through add would replace it and move it behind
    // later ones.
    for (std::uint32_t i : byTarget_.positions(target)) {
        if (!entries_[i].dead && entries_[i].isUpdate && entries_[i].target == target) {
            return;
        }
    }
    Entry e;
    e.target = target;
    e.isUpdate = true;
    add(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    kill(target, [](const Entry& e) { return e.isUpdate; });
    sweep();
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    kill(target, [&](const Entry& e) { return !e.isUpdate && e.key == key; });
    sweep();
}

void Scheduler::unscheduleAll(Node* target) {
    kill(target, [](const Entry&) { return true; });
    // kill finds the entries through these positions, so they go only afterwards.
    byTarget_.forget(target);
    sweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    const std::span<const std::uint32_t> positions = byTarget_.positions(target);
    return std::any_of(positions.begin(), positions.end(), [&](std::uint32_t i) {
        const Entry& e = entries_[i];
        // A one-shot call is marked dead before it runs, so it reads as not scheduled from inside
        // itself; a repeating one still counts.
        return !e.dead && !e.isUpdate && e.target == target && e.key == key;
    });
}

void Scheduler::clear() {
    // Destroying the calls may release nodes, which unschedule themselves: they go at the end,
    // once the index is empty too.
    const std::deque<Entry> doomed = entries_.takeAll();
    byTarget_.clear();
}

void Scheduler::sweep() {
    entries_.sweep(
        [&](const auto& entries) { byTarget_.rebuild(entries, [](const Entry& e) { return e.target; }); });
}

void Scheduler::beginFrame() {
    for (Entry& e : entries_) {
        e.waiting = false;
    }
}

void Scheduler::update(double dt) {
    {
        const auto walk = entries_.walk();
        // What was there when the frame began; a call may clear everything (a reset).
        const std::size_t count = entries_.size();
        const unsigned generation = entries_.generation();
        runCalls(dt, count, generation);
        runUpdates(dt, count, generation);
    }
    sweep();
}

void Scheduler::runCalls(double dt, std::size_t count, unsigned generation) {
    for (std::size_t i = 0; i < count && entries_.generation() == generation; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.waiting || e.isUpdate || targetWaits(e.target)) {
            continue;
        }
        e.elapsed += dt;
        e.sinceLast += dt;
        if (e.elapsed + kTimeEpsilon < e.interval) {
            continue;
        }

        Ref<Node> hold = holdTarget(e.target);
        if (e.once) {
            entries_.bury(e);
            std::function<void()> fn = std::move(e.once);
            fn();
            continue;
        }
        // At most once a frame; what is left over counts toward the next interval.
        const float sinceLast = float(e.sinceLast);
        e.sinceLast = 0;
        e.elapsed = e.interval > 0 ? e.elapsed - e.interval : 0;
        if (e.elapsed > e.interval) {
            e.elapsed = std::fmod(e.elapsed, e.interval);
        }
        if (e.elapsed < 0) {
            e.elapsed = 0;
        }
        // Held aside while it runs: the call may unschedule itself or schedule others.
        std::function<void(float)> fn = std::move(e.repeat);
        fn(sinceLast);
        if (entries_.generation() == generation && !e.dead) {
            e.repeat = std::move(fn);
        }
    }
}

void Scheduler::runUpdates(double dt, std::size_t count, unsigned generation) {
    for (std::size_t i = 0; i < count && entries_.generation() == generation; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.waiting || !e.isUpdate || !e.target || targetWaits(e.target)) {
            continue;
        }
        Ref<Node> hold = holdTarget(e.target);
        e.target->update(float(dt));
    }
}

} // namespace engine

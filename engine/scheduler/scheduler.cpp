/*
 * Runs delayed, repeating and per-frame calls out of one deque of entries, in the order they were
 * added. byTarget_ gives the positions of a target's entries in that deque, so the two must change
 * together. Cancelling only marks an entry dead and lets its function go; sweep drops dead entries
 * later, not while update is walking them. A frame is beginFrame, which admits the entries added
 * so far, then update. clear raises generation_, which makes a running update stop.
 */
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
    // Letting a call go may release nodes that unschedule their own: walk a copy of the positions.
    const std::span<const std::uint32_t> found = byTarget_.positions(target);
    const std::vector<std::uint32_t> positions(found.begin(), found.end());
    for (std::uint32_t i : positions) {
        Entry& e = entries_[i];
        if (e.dead || e.target != target || !matches(e)) {
            continue;
        }
        // Marked dead before its function is released, so an unschedule set off by that release
        // passes over this entry.
        e.dead = true;
        ++dead_;
        const std::function<void()> once = std::move(e.once);
        const std::function<void(float)> repeat = std::move(e.repeat);
    }
}

void Scheduler::add(Entry entry) {
    // One entry per (target, key): scheduling again replaces the pending call.
    kill(entry.target, [&](const Entry& e) { return e.isUpdate == entry.isUpdate && e.key == entry.key; });
    byTarget_.add(entry.target, entries_.size());
    entries_.push_back(std::move(entry));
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
    // Destroying the calls may release nodes, which unschedule themselves: keep entries_ valid meanwhile.
    ++generation_;
    std::deque<Entry> doomed;
    doomed.swap(entries_);
    byTarget_.clear();
    dead_ = 0;
    for (Entry& e : doomed) {
        e.dead = true;
    }
}

void Scheduler::sweep() {
    // Erasing shifts positions and breaks the references update holds, so it waits; byTarget_ is
    // rebuilt right after.
    if (updating_ || !worthCompacting(dead_, entries_.size())) {
        return;
    }
    // Dead entries hold no calls any more, so dropping them releases nothing.
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    dead_ = 0;
    byTarget_.rebuild(entries_, [](const Entry& e) { return e.target; });
}

void Scheduler::beginFrame() {
    for (Entry& e : entries_) {
        e.waiting = false;
    }
}

void Scheduler::update(double dt) {
    // Saved so that an update called from within another does not let sweep run under the outer
    // loop.
    const bool nested = updating_;
    updating_ = true;
    const std::size_t count = entries_.size();
    const unsigned generation = generation_; // a call may clear everything (reset)

    for (std::size_t i = 0; i < count && generation_ == generation; ++i) {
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
            e.dead = true;
            ++dead_;
            std::function<void()> fn = std::move(e.once);
            fn();
            continue;
        }
        // At most once a frame; what is left over counts toward the next interval.
        const float sinceLast = float(e.sinceLast);
        e.sinceLast = 0;
        // With interval 0.1 and a frame of 0.25, 0.15 is left and fmod cuts it to 0.05: one call
        // now, the next due 0.05 later. Interval 0 never reaches fmod.
        e.elapsed = e.interval > 0 ? e.elapsed - e.interval : 0;
        if (e.elapsed > e.interval) {
            e.elapsed = std::fmod(e.elapsed, e.interval);
        }
        // kTimeEpsilon lets a call fire slightly early, which would leave a small negative rest.
        if (e.elapsed < 0) {
            e.elapsed = 0;
        }
        // Held aside while it runs: the call may unschedule itself or schedule others.
        std::function<void(float)> fn = std::move(e.repeat);
        fn(sinceLast);
        // generation_ is tested first: after clear, e refers to a destroyed entry. A dead e was
        // cancelled or replaced during its own call, so the function is not put back.
        if (generation_ == generation && !e.dead) {
            e.repeat = std::move(fn);
        }
    }

    // The same count applies, so updates scheduled by the timed calls above are left for a later
    // frame.
    for (std::size_t i = 0; i < count && generation_ == generation; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.waiting || !e.isUpdate || !e.target || targetWaits(e.target)) {
            continue;
        }
        Ref<Node> hold = holdTarget(e.target);
        e.target->update(float(dt));
    }

    updating_ = nested;
    sweep();
}

} // namespace engine

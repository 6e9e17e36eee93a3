#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/node/node.h"

namespace engine {

Action* ActionManager::add(Ref<Action> action, Node* target) {
    if (!action || !target) {
        return nullptr;
    }
    Action* raw = action.get();
    // The action starts on its first step once the node runs, so "to" actions measure from there.
    byTarget_.add(target, entries_.size());
    entries_.push_back({std::move(action), target, false, false});
    return raw;
}

void ActionManager::kill(Entry& e) {
    e.dead = true;
    ++dead_;
    // Let the action go now; its empty entry waits for the next compaction.
    const Ref<Action> gone = std::move(e.action);
    gone->stop();
}

void ActionManager::removeAll(Node* target) {
    // Stopping may add or remove actions: walk a copy of the positions.
    const std::span<const std::uint32_t> found = byTarget_.positions(target);
    if (found.empty()) {
        return;
    }
    const std::vector<std::uint32_t> positions(found.begin(), found.end());
    byTarget_.forget(target);
    for (std::uint32_t i : positions) {
        if (i < entries_.size() && !entries_[i].dead && entries_[i].target == target) {
            kill(entries_[i]);
        }
    }
    sweep();
}

void ActionManager::remove(Action* action) {
    for (Entry& e : entries_) {
        if (!e.dead && e.action.get() == action) {
            kill(e);
        }
    }
    sweep();
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (std::uint32_t i : byTarget_.positions(target)) {
        Entry& e = entries_[i];
        if (!e.dead && e.target == target && e.action->tag() == tag) {
            kill(e);
            break;
        }
    }
    sweep();
}

std::size_t ActionManager::count(const Node* target) const {
    const std::span<const std::uint32_t> positions = byTarget_.positions(target);
    return std::size_t(std::count_if(positions.begin(), positions.end(), [&](std::uint32_t i) {
        return !entries_[i].dead && entries_[i].target == target;
    }));
}

std::size_t ActionManager::totalCount() const {
    return entries_.size() - dead_;
}

void ActionManager::clear() {
    // Dropping actions may release nodes (captured in callbacks) that then call removeAll().
    ++generation_;
    std::vector<Entry> doomed;
    doomed.swap(entries_);
    byTarget_.clear();
    dead_ = 0;
    for (Entry& e : doomed) {
        e.dead = true;
    }
}

void ActionManager::sweep() {
    if (updating_ || !worthCompacting(dead_, entries_.size())) {
        return;
    }
    std::vector<Entry> doomed;
    doomed.reserve(dead_);
    std::vector<Entry> kept;
    kept.reserve(entries_.size() - dead_);
    for (Entry& e : entries_) {
        (e.dead ? doomed : kept).push_back(std::move(e));
    }
    entries_.swap(kept);
    dead_ = 0;
    byTarget_.rebuild(entries_, [](const Entry& e) { return e.target; });
    // doomed dies here, after entries_ is consistent again: releasing an action may release a node
    // that then removes its own actions.
}

void ActionManager::beginFrame() {
    for (Entry& e : entries_) {
        e.waiting = false;
    }
}

void ActionManager::update(double dt) {
    const bool nested = updating_;
    updating_ = true;
    const std::size_t count = entries_.size();
    const unsigned generation = generation_; // a call may clear everything (reset)

    for (std::size_t i = 0; i < count && generation_ == generation; ++i) {
        if (entries_[i].dead || entries_[i].waiting) {
            continue;
        }
        Node* target = entries_[i].target;
        if (!target->isRunning()) {
            continue;
        }

        // Hold both: a step may remove the node or stop this very action.
        Ref<Action> action = entries_[i].action;
        Ref<Node> hold = target->referenceCount() > 0 ? Ref<Node>(target) : nullptr;
        if (!entries_[i].started) {
            entries_[i].started = true;
            action->start(target);
        }
        double leftover = 0;
        const bool finished = action->step(dt, leftover);
        if (finished && generation_ == generation && !entries_[i].dead) {
            entries_[i].dead = true;
            entries_[i].action = nullptr;
            ++dead_;
        }
    }

    updating_ = nested;
    sweep();
}

} // namespace engine

#include "engine/actions/action_manager.h"

#include <algorithm>
#include <iterator>

#include "engine/node/node.h"

namespace engine {

Action* ActionManager::add(Ref<Action> action, Node* target) {
    if (!action || !target) {
        return nullptr;
    }
    Action* raw = action.get();
    // The action starts on its first step once the node runs, so "to" actions measure from there.
    entries_.push_back({std::move(action), target, false, false});
    return raw;
}

void ActionManager::removeAll(Node* target) {
    for (Entry& e : entries_) {
        if (!e.dead && e.target == target) {
            e.dead = true;
            e.action->stop();
        }
    }
    sweep();
}

void ActionManager::remove(Action* action) {
    for (Entry& e : entries_) {
        if (!e.dead && e.action.get() == action) {
            e.dead = true;
            e.action->stop();
        }
    }
    sweep();
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (Entry& e : entries_) {
        if (!e.dead && e.target == target && e.action->tag() == tag) {
            e.dead = true;
            e.action->stop();
            break;
        }
    }
    sweep();
}

std::size_t ActionManager::count(const Node* target) const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(),
                                     [&](const Entry& e) { return !e.dead && e.target == target; }));
}

std::size_t ActionManager::totalCount() const {
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::clear() {
    // Dropping actions may release nodes (captured in callbacks) that then call removeAll().
    ++generation_;
    std::vector<Entry> doomed;
    doomed.swap(entries_);
    for (Entry& e : doomed) {
        e.dead = true;
    }
}

void ActionManager::sweep() {
    if (updating_) {
        return;
    }
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
    if (keep == entries_.end()) {
        return;
    }
    std::vector<Entry> doomed(std::make_move_iterator(keep), std::make_move_iterator(entries_.end()));
    entries_.erase(keep, entries_.end());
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
        if (finished && generation_ == generation) {
            entries_[i].dead = true;
        }
    }

    updating_ = nested;
    sweep();
}

} // namespace engine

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
    byTarget_.add(target, entries_.push({std::move(action), target}));
    return raw;
}

void ActionManager::kill(Entry& e) {
    entries_.bury(e);
    // Let the action go now; its empty entry waits for the next compaction.
    const Ref<Action> gone = std::move(e.action);
    gone->stop();
}

void ActionManager::removeAll(Node* target) {
    const std::span<const std::uint32_t> found = byTarget_.positions(target);
    if (found.empty()) {
        return;
    }
    // Stopping may add or remove actions: the list walks a copy of the positions.
    const std::vector<std::uint32_t> positions(found.begin(), found.end());
    byTarget_.forget(target);
    entries_.forEachLiveAt(positions, [&](Entry& e) {
        if (e.target == target) {
            kill(e);
        }
    });
    sweep();
}

void ActionManager::removeByTag(Node* target, int tag) {
    bool found = false;
    entries_.forEachLiveAt(byTarget_.positions(target), [&](Entry& e) {
        if (!found && e.target == target && e.action->tag() == tag) {
            found = true;
            kill(e);
        }
    });
    sweep();
}

std::size_t ActionManager::count(const Node* target) const {
    const std::span<const std::uint32_t> positions = byTarget_.positions(target);
    return std::size_t(std::count_if(positions.begin(), positions.end(), [&](std::uint32_t i) {
        return !entries_[i].dead && entries_[i].target == target;
    }));
}

std::size_t ActionManager::totalCount() const {
    return entries_.liveCount();
}

void ActionManager::clear() {
    // Dropping actions may release nodes (captured in callbacks) that then call removeAll(): they
    // go at the end, once the index is empty too.
    const std::vector<Entry> doomed = entries_.takeAll();
    byTarget_.clear();
}

void ActionManager::sweep() {
    entries_.sweep(
        [&](const auto& entries) { byTarget_.rebuild(entries, [](const Entry& e) { return e.target; }); });
}

void ActionManager::beginFrame() {
    for (Entry& e : entries_) {
        e.waiting = false;
    }
}

void ActionManager::update(double dt) {
    {
        const auto walk = entries_.walk();
        stepAll(dt);
    }
    sweep();
}

void ActionManager::stepAll(double dt) {
    const std::size_t count = entries_.size();
    const unsigned generation = entries_.generation(); // a call may clear everything (reset)

    for (std::size_t i = 0; i < count && entries_.generation() == generation; ++i) {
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
        if (finished && entries_.generation() == generation && !entries_[i].dead) {
            entries_.bury(entries_[i]);
            entries_[i].action = nullptr;
        }
    }
}

} // namespace engine

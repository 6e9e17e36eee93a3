#pragma once
// Runs every node's actions once per frame. A node runs any number at once; an action counts as
// running until it has finished. Actions of nodes that are not running wait.
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/position_index.h"
#include "engine/base/tombstone_list.h"

namespace engine {

class ActionManager {
public:
    Action* add(Ref<Action> action, Node* target);
    void removeAll(Node* target); // without callbacks
    void removeByTag(Node* target, int tag);
    std::size_t count(const Node* target) const;
    std::size_t totalCount() const;
    // Drops every action without callbacks (director reset).
    void clear();

    // Starts a frame: actions added from now on count from this frame's time and take their
    // first step in the next one.
    void beginFrame();
    // Steps every action added before the frame began. Removal from inside an action's own
    // callback is safe.
    void update(double dt);

private:
    struct Entry {
        Ref<Action> action;
        Node* target = nullptr;
        bool dead = false;
        bool started = false;
        bool waiting = true; // added during the current frame
    };
    // Marks the entry dead and stops its action.
    void kill(Entry& e);
    // Drops dead entries once they outnumber the living, never during update().
    void sweep();
    // One step of every action that was there when the frame began.
    void stepAll(double dt);
    TombstoneList<Entry> entries_;
    PositionIndex byTarget_;
};

} // namespace engine

#pragma once
// Delivers touches and keys. Scene-graph listeners follow the reverse drawing order (the node drawn
// on top hears first); fixed-priority listeners below 0 hear before them, above 0 after them,
// lower values first. Listeners of nodes that are not running hear nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/position_index.h"
#include "engine/base/tombstone_list.h"
#include "engine/events/listeners.h"
#include "engine/node/drawing_order.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    // runningScene: whose nodes' listeners hear (their order is the scene's drawing order).
    // Without one, only fixed-priority listeners hear.
    explicit EventDispatcher(std::function<Node*()> runningScene = {})
        : runningScene_(std::move(runningScene)) {}

    void addListener(Ref<TouchListener> listener, Node* node);
    void addListener(Ref<TouchListener> listener, int fixedPriority);
    void addListener(Ref<KeyboardListener> listener, Node* node);
    void addListener(Ref<KeyboardListener> listener, int fixedPriority);
    void removeListener(TouchListener* listener);
    void removeListener(KeyboardListener* listener);
    // Drops every listener bound to the node (called when the node is cleaned up).
    void removeListenersFor(Node* node);
    void removeAll();

    // The global switch: while off, no event reaches anyone.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Locations in design points, world space.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    std::size_t touchListenerCount() const;

private:
    void dispatchKey(KeyCode key, bool pressed);
    template <class Listener> struct Entry {
        Ref<Listener> listener;
        Node* node = nullptr; // or a fixed priority
        int fixedPriority = 0;
        bool dead = false; // removed
    };
    // One kind of listener in order of registration, with where each listener and each node's
    // listeners sit.
    template <class Listener> struct Registry {
        TombstoneList<Entry<Listener>> list;
        PositionIndex byListener;
        PositionIndex byNode;
    };
    using TouchEntry = Entry<TouchListener>;
    using KeyEntry = Entry<KeyboardListener>;
    struct Stream {
        int id = 0;
        Touch touch;
        std::vector<Ref<TouchListener>> claimedBy;
    };
    // Listener indices in hearing order, kept until the tree, the scene or the listeners change.
    struct OrderCache {
        std::vector<std::size_t> order;
        const Node* scene = nullptr;
        std::uint64_t treeEpoch = 0;
        std::uint64_t listenersVersion = 0;
    };
    template <class Listener>
    void addEntry(Registry<Listener>& registry, Ref<Listener> listener, Node* node, int fixedPriority);
    template <class Listener>
    const std::vector<std::size_t>& priorityOrder(const TombstoneList<Entry<Listener>>& entries,
                                                  OrderCache& cache);
    // Marks the live entries at these positions removed.
    template <class Listener> void remove(Registry<Listener>& registry, std::span<const std::uint32_t> found);
    // Drops entries marked removed once that pays; moved indices make the cached orders stale.
    template <class Listener> void compact(Registry<Listener>& registry);
    bool canHear(const TouchListener* listener) const;
    Stream* findStream(int id);
    void endStream(int id, Vec2 location, bool cancelled);
    void sweep();

    std::function<Node*()> runningScene_;
    Registry<TouchListener> touch_;
    Registry<KeyboardListener> keys_;
    std::vector<Stream> streams_;
    bool enabled_ = true;
    int dispatching_ = 0;
    std::uint64_t orderStamp_ = 0;
    std::uint64_t listenersVersion_ = 1;
    DrawingOrder order_;
    OrderCache touchOrder_;
    OrderCache keyOrder_;
};

} // namespace engine

#include "engine/events/event_dispatcher.h"

#include <algorithm>
#include <span>

#include "engine/node/node.h"

namespace engine {
namespace {

// Three bands: fixed priorities below 0, then the scene graph (top-drawn node first), then the rest.
int band(int fixedPriority, const Node* node) {
    if (node) {
        return 1;
    }
    return fixedPriority < 0 ? 0 : 2;
}

// Checked for each listener as an event reaches it: something earlier in the same event may have
// removed or switched it off, or taken its node out of the running scene.
template <class Entry> bool hears(const Entry& e) {
    return !e.dead && e.listener->isEnabled() && (!e.node || e.node->isRunning());
}

} // namespace

void EventDispatcher::addListener(Ref<TouchListener> listener, Node* node) {
    if (node) {
        addEntry(touch_, std::move(listener), node, 0);
    }
}

void EventDispatcher::addListener(Ref<TouchListener> listener, int fixedPriority) {
    addEntry(touch_, std::move(listener), nullptr, fixedPriority);
}

void EventDispatcher::addListener(Ref<KeyboardListener> listener, Node* node) {
    if (node) {
        addEntry(keys_, std::move(listener), node, 0);
    }
}

void EventDispatcher::addListener(Ref<KeyboardListener> listener, int fixedPriority) {
    addEntry(keys_, std::move(listener), nullptr, fixedPriority);
}

template <class Listener>
void EventDispatcher::addEntry(Registry<Listener>& registry, Ref<Listener> listener, Node* node,
                               int fixedPriority) {
    if (!listener) {
        return;
    }
    for (std::uint32_t i : registry.byListener.positions(listener.get())) {
        if (!registry.list[i].dead) {
            return; // already registered
        }
    }
    const void* key = listener.get();
    const std::size_t at = registry.list.push({std::move(listener), node, fixedPriority});
    registry.byListener.add(key, at);
    registry.byNode.add(node, at);
    ++listenersVersion_;
}

template <class Listener>
void EventDispatcher::remove(Registry<Listener>& registry, std::span<const std::uint32_t> found) {
    // Their listeners go at once (dispatch holds its own references); that may release nodes that
    // drop their own, which the list's walk over a copy of the positions allows.
    registry.list.forEachLiveAt(found, [&](Entry<Listener>& e) {
        registry.list.bury(e);
        const auto gone = std::move(e.listener);
    });
}

void EventDispatcher::removeListener(TouchListener* listener) {
    remove(touch_, touch_.byListener.positions(listener));
    touch_.byListener.forget(listener);
    sweep();
}

void EventDispatcher::removeListener(KeyboardListener* listener) {
    remove(keys_, keys_.byListener.positions(listener));
    keys_.byListener.forget(listener);
    sweep();
}

void EventDispatcher::removeListenersFor(Node* node) {
    if (!node) {
        return;
    }
    remove(touch_, touch_.byNode.positions(node));
    touch_.byNode.forget(node);
    remove(keys_, keys_.byNode.positions(node));
    keys_.byNode.forget(node);
    sweep();
}

void EventDispatcher::removeAll() {
    touch_.list.buryAll();
    keys_.list.buryAll();
    if (dispatching_ > 0) {
        return;
    }
    // Handlers may hold the last reference to nodes; let them go only once our lists are empty.
    Registry<TouchListener> doomedTouch;
    Registry<KeyboardListener> doomedKeys;
    std::vector<Stream> doomedStreams;
    std::swap(doomedTouch, touch_);
    std::swap(doomedKeys, keys_);
    doomedStreams.swap(streams_);
    ++listenersVersion_;
}

template <class Listener> void EventDispatcher::compact(Registry<Listener>& registry) {
    registry.list.sweep([&](const auto& entries) {
        registry.byListener.rebuild(entries, [](const Entry<Listener>& e) { return e.listener.get(); });
        registry.byNode.rebuild(entries, [](const Entry<Listener>& e) { return e.node; });
        ++listenersVersion_;
    });
}

void EventDispatcher::sweep() {
    if (dispatching_ > 0) {
        return;
    }
    compact(touch_);
    compact(keys_);
}

std::size_t EventDispatcher::touchListenerCount() const {
    return touch_.list.liveCount();
}

template <class Listener>
const std::vector<std::size_t>& EventDispatcher::priorityOrder(const TombstoneList<Entry<Listener>>& entries,
                                                               OrderCache& cache) {
    Node* scene = runningScene_ ? runningScene_() : nullptr;
    if (cache.scene == scene && cache.treeEpoch == Node::orderEpoch_ &&
        cache.listenersVersion == listenersVersion_) {
        return cache.order;
    }
    // Stamp every node of the running scene with its place in drawing order (hidden ones too).
    ++orderStamp_;
    order_.build(scene, true);
    int position = 0;
    for (const DrawStep& step : order_.steps()) {
        if (!step.closes) {
            step.node->orderStamp_ = orderStamp_;
            step.node->orderIndex_ = position++;
        }
    }

    struct Slot {
        int band;
        int key; // fixed priority, or minus the drawing position so the top-drawn node comes first
        std::size_t index;
        bool operator<(const Slot& o) const {
            if (band != o.band) {
                return band < o.band;
            }
            if (key != o.key) {
                return key < o.key;
            }
            return index < o.index; // ties keep the order of registration
        }
    };
    std::vector<Slot> slots;
    slots.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry<Listener>& e = entries[i];
        // Switched-off listeners stay in: they may be switched on before the order changes.
        if (e.dead) {
            continue;
        }
        // Listeners of nodes outside the running scene hear nothing.
        if (e.node && (e.node->orderStamp_ != orderStamp_ || !e.node->isRunning())) {
            continue;
        }
        const int b = band(e.fixedPriority, e.node);
        slots.push_back({b, b == 1 ? -e.node->orderIndex_ : e.fixedPriority, i});
    }
    std::sort(slots.begin(), slots.end());
    cache.order.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        cache.order[i] = slots[i].index;
    }
    cache.scene = scene;
    cache.treeEpoch = Node::orderEpoch_;
    cache.listenersVersion = listenersVersion_;
    return cache.order;
}

bool EventDispatcher::canHear(const TouchListener* listener) const {
    for (std::uint32_t i : touch_.byListener.positions(listener)) {
        if (!touch_.list[i].dead) {
            return hears(touch_.list[i]);
        }
    }
    return false;
}

EventDispatcher::Stream* EventDispatcher::findStream(int id) {
    for (Stream& s : streams_) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    // A finger that starts again without having ended: its old claimers hear it cancelled first.
    if (Stream* old = findStream(id)) {
        endStream(id, old->touch.location, true);
    }
    if (!enabled_) {
        return;
    }

    Stream stream;
    stream.id = id;
    stream.touch = Touch{id, location, location, location};
    const Touch touch = stream.touch;

    ++dispatching_;
    // A copy: handlers may add listeners or change the tree, which rebuilds the cached order.
    const std::vector<std::size_t> order = priorityOrder(touch_.list, touchOrder_);
    for (std::size_t index : order) {
        if (!enabled_) {
            break;
        }
        if (!hears(touch_.list[index])) {
            continue;
        }
        Ref<TouchListener> listener = touch_.list[index].listener;
        if (!listener->onBegan || !listener->onBegan(touch)) {
            continue;
        }
        stream.claimedBy.push_back(listener);
        if (listener->swallowTouches()) {
            break;
        }
    }
    --dispatching_;
    if (!stream.claimedBy.empty()) {
        streams_.push_back(std::move(stream));
    }
    sweep();
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    Stream* stream = findStream(id);
    if (!stream) {
        return;
    }
    stream->touch.previousLocation = stream->touch.location;
    stream->touch.location = location;
    if (!enabled_) {
        return;
    }
    const Touch touch = stream->touch;
    // A copy: handlers may end streams or claim new ones.
    const std::vector<Ref<TouchListener>> claimers = stream->claimedBy;

    ++dispatching_;
    for (const Ref<TouchListener>& l : claimers) {
        if (!enabled_) {
            break;
        }
        if (canHear(l.get()) && l->onMoved) {
            l->onMoved(touch);
        }
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::endStream(int id, Vec2 location, bool cancelled) {
    Stream* found = findStream(id);
    if (!found) {
        return;
    }
    Stream stream = std::move(*found);
    std::erase_if(streams_, [&](const Stream& s) { return s.id == id; });
    if (!enabled_) {
        return;
    }
    stream.touch.previousLocation = stream.touch.location;
    stream.touch.location = location;

    ++dispatching_;
    for (const Ref<TouchListener>& l : stream.claimedBy) {
        if (!enabled_) {
            break;
        }
        if (!canHear(l.get())) {
            continue;
        }
        const auto& handler = cancelled ? l->onCancelled : l->onEnded;
        if (handler) {
            handler(stream.touch);
        }
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    endStream(id, location, false);
}

void EventDispatcher::touchCancelled(int id, Vec2 location) {
    endStream(id, location, true);
}

void EventDispatcher::keyPressed(KeyCode key) {
    dispatchKey(key, true);
}

void EventDispatcher::keyReleased(KeyCode key) {
    dispatchKey(key, false);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) {
        return;
    }
    ++dispatching_;
    const std::vector<std::size_t> order = priorityOrder(keys_.list, keyOrder_);
    for (std::size_t index : order) {
        if (!enabled_) {
            break;
        }
        if (!hears(keys_.list[index])) {
            continue;
        }
        Ref<KeyboardListener> listener = keys_.list[index].listener;
        const auto& handler = pressed ? listener->onPressed : listener->onReleased;
        if (handler) {
            handler(key);
        }
    }
    --dispatching_;
    sweep();
}

} // namespace engine

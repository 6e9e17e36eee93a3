#include "engine/events/event_dispatcher.h"

#include <algorithm>
#include <iterator>

#include "engine/director/director.h"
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

template <class Entries, class Listener> bool isRegistered(const Entries& entries, const Listener* l) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& e) { return !e.removed && e.listener.get() == l; });
}

// Moves the removed entries out, the rest keeping their order; the caller lets them go afterwards.
template <class Entries> Entries takeRemoved(Entries& entries) {
    Entries doomed;
    auto keep =
        std::stable_partition(entries.begin(), entries.end(), [](const auto& e) { return !e.removed; });
    std::move(keep, entries.end(), std::back_inserter(doomed));
    entries.erase(keep, entries.end());
    return doomed;
}

// Checked for each listener as an event reaches it: something earlier in the same event may have
// removed or switched it off, or taken its node out of the running scene.
template <class Entry> bool hears(const Entry& e) {
    return !e.removed && e.listener->isEnabled() && (!e.node || e.node->isRunning());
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
void EventDispatcher::addEntry(std::vector<Entry<Listener>>& entries, Ref<Listener> listener, Node* node,
                               int fixedPriority) {
    if (!listener || isRegistered(entries, listener.get())) {
        return;
    }
    entries.push_back({std::move(listener), node, fixedPriority, false});
    ++listenersVersion_;
}

void EventDispatcher::removeListener(TouchListener* listener) {
    for (TouchEntry& e : touch_) {
        if (e.listener.get() == listener) {
            e.removed = true;
        }
    }
    sweep();
}

void EventDispatcher::removeListener(KeyboardListener* listener) {
    for (KeyEntry& e : keys_) {
        if (e.listener.get() == listener) {
            e.removed = true;
        }
    }
    sweep();
}

void EventDispatcher::removeListenersFor(Node* node) {
    if (!node) {
        return;
    }
    for (TouchEntry& e : touch_) {
        if (e.node == node) {
            e.removed = true;
        }
    }
    for (KeyEntry& e : keys_) {
        if (e.node == node) {
            e.removed = true;
        }
    }
    sweep();
}

void EventDispatcher::removeAll() {
    for (TouchEntry& e : touch_) {
        e.removed = true;
    }
    for (KeyEntry& e : keys_) {
        e.removed = true;
    }
    if (dispatching_ > 0) {
        return;
    }
    // Handlers may hold the last reference to nodes; let them go only once our lists are empty.
    std::vector<TouchEntry> doomedTouch;
    std::vector<KeyEntry> doomedKeys;
    std::vector<Stream> doomedStreams;
    doomedTouch.swap(touch_);
    doomedKeys.swap(keys_);
    doomedStreams.swap(streams_);
    ++listenersVersion_;
}

void EventDispatcher::sweep() {
    if (dispatching_ > 0) {
        return;
    }
    const std::vector<TouchEntry> doomedTouch = takeRemoved(touch_);
    const std::vector<KeyEntry> doomedKeys = takeRemoved(keys_);
    // Indices moved: the cached orders are stale.
    if (!doomedTouch.empty() || !doomedKeys.empty()) {
        ++listenersVersion_;
    }
}

std::size_t EventDispatcher::touchListenerCount() const {
    return std::size_t(
        std::count_if(touch_.begin(), touch_.end(), [](const TouchEntry& e) { return !e.removed; }));
}

template <class Listener>
const std::vector<std::size_t>& EventDispatcher::priorityOrder(const std::vector<Entry<Listener>>& entries,
                                                               OrderCache& cache) {
    Node* scene = Director::instance().runningScene();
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
        if (e.removed) {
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
    for (const TouchEntry& e : touch_) {
        if (!e.removed && e.listener.get() == listener) {
            return hears(e);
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
    const std::vector<std::size_t> order = priorityOrder(touch_, touchOrder_);
    for (std::size_t index : order) {
        if (!enabled_) {
            break;
        }
        if (!hears(touch_[index])) {
            continue;
        }
        Ref<TouchListener> listener = touch_[index].listener;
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
    const std::vector<std::size_t> order = priorityOrder(keys_, keyOrder_);
    for (std::size_t index : order) {
        if (!enabled_) {
            break;
        }
        if (!hears(keys_[index])) {
            continue;
        }
        Ref<KeyboardListener> listener = keys_[index].listener;
        const auto& handler = pressed ? listener->onPressed : listener->onReleased;
        if (handler) {
            handler(key);
        }
    }
    --dispatching_;
    sweep();
}

} // namespace engine

#pragma once
// One-by-one touch listeners and keyboard listeners. A listener switched off hears nothing;
// the touches it has claimed stay claimed.
#include <functional>

#include "engine/base/ref.h"
#include "engine/events/touch.h"

namespace engine {

class Node;

class TouchListener : public RefCounted {
public:
    static Ref<TouchListener> create();

    // Return true to claim the touch: moved, ended and cancelled then come to this listener.
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    // A claiming listener that swallows keeps the touch from the listeners after it.
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool swallowTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

private:
    bool swallow_ = false;
    bool enabled_ = true;
};

class KeyboardListener : public RefCounted {
public:
    static Ref<KeyboardListener> create();

    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

} // namespace engine

#pragma once
// The touch and key listeners of a screen (the title screen, level select, a level's frame),
// registered on its layer the first time they are asked for and left alone after that.
//
//     ScreenListeners listeners;   // a member of the layer
//     listeners.listen(this, {.began = [this](const engine::Touch& t) { return onTouchBegan(t); },
//                             .ended = [this](const engine::Touch& t) { onTouchEnded(t); },
//                             .keyReleased = [this](engine::KeyCode k) { onKeyReleased(k); }});
#include <functional>

#include "engine/events/listeners.h"
#include "engine/node/node.h"

struct ScreenHandlers {
    std::function<bool(const engine::Touch&)> began;
    std::function<void(const engine::Touch&)> moved;
    // Also hears cancelled touches: to a screen a cancelled touch is one that ended.
    std::function<void(const engine::Touch&)> ended;
    std::function<void(engine::KeyCode)> keyReleased;
};

class ScreenListeners {
public:
    // Registers both listeners with the scene-graph priority of owner, once; a later call keeps
    // the listeners and handlers it finds.
    void listen(engine::Node* owner, ScreenHandlers handlers);

    engine::Ref<engine::TouchListener> touch;
    engine::Ref<engine::KeyboardListener> keys;
};

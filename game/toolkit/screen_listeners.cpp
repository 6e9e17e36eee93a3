/*
 * Creates each of a screen's two listeners only while its own pointer is still null, so the two
 * checks work independently.
 */
#include "toolkit/screen_listeners.h"

#include "engine/director/director.h"

void ScreenListeners::listen(engine::Node* owner, ScreenHandlers handlers) {
    auto& events = engine::Director::instance().eventDispatcher();
    if (!touch) {
        touch = engine::TouchListener::create();
        touch->onBegan = std::move(handlers.began);
        touch->onMoved = std::move(handlers.moved);
        // Copied, not moved, because the next line still needs the same handler.
        touch->onEnded = handlers.ended;
        touch->onCancelled = std::move(handlers.ended);
        events.addListener(touch, owner);
    }
    if (!keys) {
        keys = engine::KeyboardListener::create();
        keys->onReleased = std::move(handlers.keyReleased);
        events.addListener(keys, owner);
    }
}

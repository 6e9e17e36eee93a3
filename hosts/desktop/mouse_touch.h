#pragma once
// The mouse as one finger: a held left button is a touch; leaving the window or losing the
// mouse to an overlay ends it as cancelled, so the game never keeps a finger that is gone.
#include <functional>

#include "engine/director/director.h"
#include "engine/math/vec2.h"

namespace desktop {

class MouseTouch {
public:
    // Window pixels with the origin at the LOWER-left, as the director wants them.
    using Sink = std::function<void(engine::TouchPhase, int id, engine::Vec2 windowPixels)>;

    explicit MouseTouch(Sink sink) : sink_(std::move(sink)) {}

    // The drawable size in pixels and the window size in the mouse's units (they differ on
    // high-density screens); area is where the game is drawn in the drawable, in pixels from
    // its top-left corner (the whole drawable when left empty).
    void setWindow(engine::Size pixels, engine::Size mouseUnits, engine::Rect area = {});

    // Mouse positions as SDL gives them: origin top-left, in the window's own units.
    void buttonDown(float x, float y);
    void motion(float x, float y);
    void buttonUp(float x, float y);
    // The pointer left the window, the window lost focus or an overlay took the mouse.
    void cancel();

    bool held() const { return held_; }
    // Top-left mouse units to lower-left pixels of the game's area.
    engine::Vec2 toWindowPixels(float x, float y) const;

private:
    Sink sink_;
    engine::Size pixels_{1024, 768};
    engine::Size units_{1024, 768};
    engine::Rect area_{0, 0, 1024, 768};
    bool held_ = false;
    engine::Vec2 last_;
};

} // namespace desktop

#pragma once
// A touch screen's fingers as the game's touches: each finger SDL reports is a touch of its own,
// so two fingers are two touches, as on a phone. A finger takes the lowest id no other finger
// holds, from 1 up (0 is the mouse's). Fingers still down when the window loses them (focus, an
// overlay) end as cancelled.
#include <cstdint>
#include <vector>

#include "hosts/desktop/mouse_touch.h"

namespace desktop {

class FingerTouch {
public:
    using Sink = MouseTouch::Sink;

    explicit FingerTouch(Sink sink) : sink_(std::move(sink)) {}

    // The size in pixels of the game's area, where the renderer draws (its viewport).
    void setArea(engine::Size pixels);

    // SDL's finger events: its finger id and the place from 0 to 1 across the renderer's viewport,
    // top-left origin (SDL's renderer maps a finger on the window into its viewport, a finger on
    // the bars around it onto the nearest edge).
    void down(std::int64_t finger, float x, float y);
    void motion(std::int64_t finger, float x, float y);
    void up(std::int64_t finger, float x, float y);
    // Every finger still down ends, cancelled.
    void cancel();

    bool holds(std::int64_t finger) const;
    // The 0 to 1 place to pixels of the game's area from its lower-left corner.
    engine::Vec2 toWindowPixels(float x, float y) const;

    // More fingers than this at once are not heard.
    static constexpr std::size_t kMaxFingers = 10;

private:
    struct Finger {
        std::int64_t sdl;
        int id;
        engine::Vec2 last;
    };
    Finger* find(std::int64_t finger);
    int freeId() const;

    Sink sink_;
    engine::Size area_{1024, 768};
    std::vector<Finger> down_;
};

} // namespace desktop

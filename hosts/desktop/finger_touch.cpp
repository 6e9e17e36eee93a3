/*
 * Turns finger events into touches by keeping a list of the fingers that are down, each with its
 * touch id and last position. A finger enters on down and leaves on up or cancel; moves and
 * releases of a finger not in the list, such as an eleventh one, are dropped.
 */
#include "hosts/desktop/finger_touch.h"

#include <algorithm>

namespace desktop {

void FingerTouch::setArea(engine::Size pixels) {
    if (pixels.width >= 1 && pixels.height >= 1) // a collapsed window keeps the last usable size
        area_ = pixels;
}

// y is flipped to count from the bottom: on a 1024 x 768 area (0.25, 0.25) becomes (256, 576).
engine::Vec2 FingerTouch::toWindowPixels(float x, float y) const {
    return {x * area_.width, (1 - y) * area_.height};
}

FingerTouch::Finger* FingerTouch::find(std::int64_t finger) {
    auto it = std::find_if(down_.begin(), down_.end(), [&](const Finger& f) { return f.sdl == finger; });
    return it == down_.end() ? nullptr : &*it;
}

bool FingerTouch::holds(std::int64_t finger) const {
    return std::any_of(down_.begin(), down_.end(), [&](const Finger& f) { return f.sdl == finger; });
}

// With ids 1 and 3 held, the next finger gets 2.
int FingerTouch::freeId() const {
    for (int id = 1;; ++id)
        if (std::none_of(down_.begin(), down_.end(), [&](const Finger& f) { return f.id == id; }))
            return id;
}

void FingerTouch::down(std::int64_t finger, float x, float y) {
    if (holds(finger) || down_.size() >= kMaxFingers)
        return;
    down_.push_back({finger, freeId(), toWindowPixels(x, y)});
    sink_(engine::TouchPhase::Began, down_.back().id, down_.back().last);
}

void FingerTouch::motion(std::int64_t finger, float x, float y) {
    if (Finger* f = find(finger)) {
        f->last = toWindowPixels(x, y);
        sink_(engine::TouchPhase::Moved, f->id, f->last);
    }
}

void FingerTouch::up(std::int64_t finger, float x, float y) {
    Finger* f = find(finger);
    if (!f)
        return;
    // Copied out first, because f points into the list that the next line shrinks.
    const Finger gone{f->sdl, f->id, toWindowPixels(x, y)};
    std::erase_if(down_, [&](const Finger& g) { return g.sdl == finger; });
    sink_(engine::TouchPhase::Ended, gone.id, gone.last);
}

void FingerTouch::cancel() {
    // The loop runs over a list of its own, so a sink that calls back in cannot disturb it.
    const std::vector<Finger> gone = std::move(down_);
    down_.clear();
    for (const Finger& f : gone)
        sink_(engine::TouchPhase::Cancelled, f.id, f.last);
}

} // namespace desktop

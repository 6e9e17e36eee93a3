/*
 * Turns mouse events into the touch phases of a single finger and hands them to sink_. held_ is
 * the gate: a press opens it, and a release or cancel closes it, so motion without a press sends
 * nothing. Positions are converted with the sizes from the last accepted setWindow.
 */
#include "hosts/desktop/mouse_touch.h"

namespace desktop {
namespace {
// The one finger a mouse has.
constexpr int kMouseFinger = 0;
} // namespace

void MouseTouch::setWindow(engine::Size pixels, engine::Size mouseUnits, engine::Rect area) {
    if (pixels.width < 1 || pixels.height < 1)
        return; // a collapsed window keeps the last usable size
    pixels_ = pixels;
    if (mouseUnits.width >= 1 && mouseUnits.height >= 1)
        units_ = mouseUnits;
    area_ = area.size.width >= 1 && area.size.height >= 1 ? area : engine::Rect({0, 0}, pixels);
}

// With 2000 x 1500 pixels, 1000 x 750 mouse units and the whole drawable as area, (100, 50)
// becomes (200, 1400). Points on the black bars are not clamped and fall outside the area.
engine::Vec2 MouseTouch::toWindowPixels(float x, float y) const {
    const float sx = pixels_.width / units_.width;
    const float sy = pixels_.height / units_.height;
    return {x * sx - area_.origin.x, area_.origin.y + area_.size.height - y * sy};
}

void MouseTouch::buttonDown(float x, float y) {
    if (held_)
        return; // a second button while one is held is the same finger
    held_ = true;
    last_ = toWindowPixels(x, y);
    sink_(engine::TouchPhase::Began, kMouseFinger, last_);
}

void MouseTouch::motion(float x, float y) {
    if (!held_)
        return;
    last_ = toWindowPixels(x, y);
    sink_(engine::TouchPhase::Moved, kMouseFinger, last_);
}

void MouseTouch::buttonUp(float x, float y) {
    if (!held_)
        return;
    held_ = false;
    last_ = toWindowPixels(x, y);
    sink_(engine::TouchPhase::Ended, kMouseFinger, last_);
}

void MouseTouch::cancel() {
    if (!held_)
        return;
    held_ = false;
    // A cancel brings no position of its own, so the last one sent is repeated.
    sink_(engine::TouchPhase::Cancelled, kMouseFinger, last_);
}

} // namespace desktop

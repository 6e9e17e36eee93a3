#include "hosts/desktop/mouse_touch.h"

namespace desktop {
namespace {
// The one finger a mouse has.
constexpr int kMouseFinger = 0;
} // namespace

void MouseTouch::setWindow(engine::Size pixels, engine::Size mouseUnits) {
    if (pixels.width >= 1 && pixels.height >= 1)
        pixels_ = pixels;
    if (mouseUnits.width >= 1 && mouseUnits.height >= 1)
        units_ = mouseUnits;
}

engine::Vec2 MouseTouch::toWindowPixels(float x, float y) const {
    const float sx = pixels_.width / units_.width;
    const float sy = pixels_.height / units_.height;
    return {x * sx, pixels_.height - y * sy};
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
    sink_(engine::TouchPhase::Cancelled, kMouseFinger, last_);
}

} // namespace desktop

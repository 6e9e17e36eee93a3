#pragma once
#include "engine/math/vec2.h"

namespace engine {

// One finger's stream. Locations are world space in design points (origin lower-left).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

enum class KeyCode {
    Back, // Escape and Backspace on the desktop; the Android back key
    Menu,
    Space,
    Enter,
    Other,
};

} // namespace engine

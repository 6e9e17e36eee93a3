#pragma once
// Where the game is drawn in the window: the largest landscape 4:3 area that fits, centred, with
// black bars on the two sides that are left over. The game is a landscape game, as on the
// phone, so a tall or oddly shaped window shows all of it rather than a stretched or cut part.
#include "engine/math/vec2.h"

namespace desktop {

// The design area's shape (1024 x 768).
inline constexpr float kGameAspect = 4.0f / 3.0f;

// In whole pixels from the drawable's top-left corner; at least 1 x 1.
engine::Rect gameArea(engine::Size drawable);

} // namespace desktop

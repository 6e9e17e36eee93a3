#pragma once
// Process-wide variables shared between scenes; touched only on the main thread.
#include <cstdint>

#include "engine/math/vec2.h"

extern bool isIphone5;
extern engine::Size CurscreenSize;
extern std::int32_t whichLevel;
extern bool isComeFromLevel;
extern bool isExitPopupVisible;
extern std::uint32_t SFX;
extern bool Reward_Success;
extern std::int32_t sound;
extern const char* AppActivityClassName;
// The alert helper class that shows native dialogs (same package as the activity).
extern const char* AlertHelperClassName;

// The variables above (the class names aside) back at their start values, for a new run in
// the same process.
void resetGlobals();

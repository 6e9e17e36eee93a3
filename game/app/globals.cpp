/*
 * Defines the state that the scenes and the ad and host bridges share, and restores it between
 * runs in one process.
 */
#include "app/globals.h"

bool isIphone5 = false;
engine::Size CurscreenSize{0, 0};
std::int32_t whichLevel = 0;
bool isComeFromLevel = false;
bool isExitPopupVisible = false;
std::uint32_t SFX = 0;
bool Reward_Success = false;
std::int32_t sound = 1;
const char* AppActivityClassName = "org/glimmoto/host/AppActivity";
const char* AlertHelperClassName = "org/glimmoto/host/AlertHelper";

// Each value repeats an initializer above, so a new start value must be changed in both places.
void resetGlobals() {
    isIphone5 = false;
    CurscreenSize = {0, 0};
    whichLevel = 0;
    isComeFromLevel = false;
    isExitPopupVisible = false;
    SFX = 0;
    Reward_Success = false;
    sound = 1;
}

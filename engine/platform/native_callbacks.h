#pragma once
// What a host calls into the game. Defined by the game (game/bridge); every host calls these on
// the engine's main thread.
#include <string>

namespace platform::native {

// The start-up hook: creates the application object (a second call replaces it).
void startup();
// The application hooks of the live application object.
bool didFinishLaunching();
void didEnterBackground();
void willEnterForeground();

void callSetAppType();
void callScaleMyView(float ratio);
void callCheckFullScreenAdStatus();
void callSetRewardedVideoClosed(bool closed);
void callSetRewardedVideoCompleted(bool completed);
void callBackOnKeyBack();
// The alert helper class's callback: a dialog was dismissed with a platform button code.
void alertDidDismiss(const std::string& alertId, int button);

// Class paths of the host classes, for hosts that register methods under them.
const char* activityClassPath();
const char* alertClassPath();

} // namespace platform::native

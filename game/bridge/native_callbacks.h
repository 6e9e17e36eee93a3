#pragma once
// The game's entry points: what a host calls into the game. Every host calls these on the
// engine's main thread.
#include <string>

namespace native {

// The start-up hook: creates the application object (a second call replaces it).
void startup();
// The application hooks of the live application object.
bool didFinishLaunching();
void didEnterBackground();
void willEnterForeground();

// The host activity's native callbacks.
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

// For hosts that run the game more than once in one process (the headless host, tests): puts
// the process-wide state back as a fresh process has it (the shared variables at their start
// values, no dialog waiting for an answer). Call it with no scene running.
void resetProcessState();

} // namespace native

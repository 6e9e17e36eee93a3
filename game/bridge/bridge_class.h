#pragma once
#include <string>
#include <vector>

#include "engine/platform/host_activity.h"

// The game's side of the host activity contract.
class BridgeClass {
public:
    // Scales the running scene to the ratio the host asked for, over 0.5 s.
    static void scaleMyView();
    // Calls a static host method; true when it was found and called.
    static bool callStatic(const char* classPath, const char* method, const char* signature,
                           const std::vector<platform::HostArg>& args = {});
};

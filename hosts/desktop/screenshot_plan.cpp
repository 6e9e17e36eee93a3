/*
 * Works out from the game time passed in when a picture is due and builds its numbered file name;
 * a scene change re-arms the settle delay.
 */
#include "hosts/desktop/screenshot_plan.h"

#include <cstdio>

namespace desktop {

void ScreenshotPlan::sceneChanged(const std::string& name, double t) {
    scene_ = name.empty() ? "Scene" : name;
    sceneAt_ = t;
    settledShot_ = false;
}

std::string ScreenshotPlan::nextName(const std::string& why) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", ++count_);
    return std::string(number) + "-" + scene_ + why + ".png";
}

std::optional<std::string> ScreenshotPlan::due(double t) {
    // A scene set at t = 10 is due from 11, then from 17 if that picture was taken at 11.
    const bool now = settledShot_ ? t >= lastShot_ + kEvery : t >= sceneAt_ + kSettle;
    if (!now)
        return std::nullopt;
    settledShot_ = true;
    lastShot_ = t;
    return nextName("");
}

std::string ScreenshotPlan::finalName() {
    return nextName("-end");
}

} // namespace desktop

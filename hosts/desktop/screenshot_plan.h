#pragma once
// When a headless run saves a picture: a moment after each scene change (once the scene has
// animated in) and every few seconds of game time in between.
#include <optional>
#include <string>

namespace desktop {

class ScreenshotPlan {
public:
    void sceneChanged(const std::string& name, double t);
    // The file name of the picture due at game time t, if one is.
    std::optional<std::string> due(double t);
    // The name for a last picture at the end of the run.
    std::string finalName();

    static constexpr double kSettle = 1.0; // after a scene change
    static constexpr double kEvery = 6.0;  // otherwise

private:
    std::string nextName(const std::string& why);
    std::string scene_ = "start";
    double sceneAt_ = 0;
    bool settledShot_ = true;
    double lastShot_ = 0;
    int count_ = 0;
};

} // namespace desktop

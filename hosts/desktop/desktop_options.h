#pragma once
// The desktop program's command line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace desktop {

struct DesktopOptions {
    int windowWidth = 1024;
    int windowHeight = 768;
    bool fullscreen = false;
    std::string dataDir;   // empty: the XDG data folder
    std::string assetsDir; // empty: the build's asset pack
    std::optional<std::uint32_t> seed;
    bool autoplay = false;
    bool headless = false;
    std::string screenshotsDir; // headless only; empty: <data>/screenshots
    long long frames = -1;      // stop after this many frames; -1 runs until closed
    bool printSceneEvents = false;
    bool unpaced = false;      // run frames back to back (timings)
    std::string level;         // the bot plays only this level (timings); empty: the whole tour
    bool culling = true;       // off: the renderer draws even what later opaque pictures hide
    bool partialRedraw = true; // off: every frame is drawn whole
    bool stillLayers = true;   // off: layers that keep still are drawn every frame, not kept
    bool pretendAds = false;   // pretend ads in the window; off: an ad network with no fill
    bool highDensity = false;  // the window draws at the screen's own pixels (a web page's canvas)
    std::string recordFile;    // the session as a glimmoto-sim script, written as it is played
    std::string traceFile;     // the session's trace as JSON lines, as glimmoto-sim prints it
    std::string replayFile;    // a recorded session, played in the window
    // A host whose data folder lives elsewhere (a browser's storage) wraps the settings store.
    std::function<std::unique_ptr<engine::SettingsStore>(std::unique_ptr<engine::SettingsStore>)>
        wrapSettings;
};

struct ParsedOptions {
    DesktopOptions options;
    bool help = false;
    std::string error; // non-empty: the command line was wrong
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usageText();

// $XDG_DATA_HOME/glimmoto, else ~/.local/share/glimmoto; empty when neither is known.
std::string defaultDataDir();

} // namespace desktop

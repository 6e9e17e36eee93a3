#pragma once
// The inside of one desktop run, shared by the files that set it up, pump its events and draw it.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/director/director.h"
#include "engine/platform/platform.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "game/bridge/native_callbacks.h"
#include "hosts/common/autoplay.h"
#include "hosts/common/host_method_table.h"
#include "hosts/common/recorded_ad_kit.h"
#include "hosts/common/recording_analytics.h"
#include "hosts/common/recording_app_services.h"
#include "hosts/common/replay_script.h"
#include "hosts/common/scripted_ad_kit.h"
#include "hosts/common/session_recorder.h"
#include "hosts/common/traced_ad_kit.h"
#include "hosts/desktop/desktop_game.h"
#include "hosts/desktop/desktop_handoff.h"
#include "hosts/desktop/dialog_overlay.h"
#include "hosts/desktop/finger_touch.h"
#include "hosts/desktop/frame_pacer.h"
#include "hosts/desktop/host_ad_kit.h"
#include "hosts/desktop/jsonl_analytics.h"
#include "hosts/desktop/mouse_touch.h"
#include "hosts/desktop/overlay_painter.h"
#include "hosts/desktop/process_meter.h"
#include "hosts/desktop/screenshot_plan.h"

union SDL_Event;
struct SDL_Window;

namespace common {
class JsonLine;
}

namespace desktop {

struct DesktopGame::Impl : engine::DirectorObserver, engine::FrameRenderer {
    Impl(DesktopOptions options, std::chrono::steady_clock::time_point started);
    ~Impl() override;

    // desktop_game.cpp
    int prepareFolders();
    int openDisplay();
    void installServices();
    void launch();
    bool step();  // one turn of the frame loop; false when the run should end
    void pace();  // waits until the next turn is due
    int finish(); // after the last turn: the closing line and the exit code
    void botFinished(long long& tailFrames);
    void afterHeadlessFrame();
    void collectOverlays(); // into overlay
    void drawFrame(const engine::DrawList& frame, engine::Size designSize) override;
    void upload(const engine::Texture& texture) override { renderer->upload(texture); }
    bool saveShot(const std::string& name);
    void sceneChanged(engine::Scene* scene) override;
    void printReady();
    std::string rendererName() const;
    void printEvent(const common::JsonLine& line);
    void shutDown();

    // desktop_events.cpp
    void pumpEvents();
    void handle(const SDL_Event& e);
    void handleFinger(const SDL_Event& e);
    void handleWindowEvent(const SDL_Event& e);
    void windowResized();
    std::string pixelsJson() const; // the window size as a JSON pair
    void enterBackground();
    void enterForeground();
    void cancelTouches(); // the mouse's and every finger's
    void touched(engine::TouchPhase phase, int id, engine::Vec2 windowPixels); // to the game

    // desktop_recording.cpp: --record, --trace and --replay
    int openSessionFiles();
    // The services the game is given, wrapped for the trace and the recording as asked.
    platform::Services sessionServices(std::uint32_t seed);
    // The settings store wrapped for the trace and the recording; a replay's own store, in
    // memory, holds what its recording found in the store and leaves the player's settings be.
    std::unique_ptr<engine::SettingsStore> sessionStore(std::unique_ptr<engine::SettingsStore> settings);
    void trace(const common::JsonLine& line);
    std::function<void(const common::JsonLine&)> tracer();
    // One frame of the main loop, counted by the recording.
    void runFrame();
    void replayBeforeFrame();
    void replayStep(const common::ReplayStep& step);
    void directorOp(const std::string& op) override;
    void fileWritten(const std::string& relativePath, std::uintmax_t bytes) override;
    void fileFailed(const std::string& relativePath, const std::string& why) override;
    void touchQueued(engine::TouchPhase phase, int id, engine::Vec2 windowPixels) override;
    void keyQueued(engine::KeyCode key, bool pressed) override;
    // Something the host does to the game at once, written to the recording as line.
    template <class Act> void hostEvent(const std::string& line, Act act) {
        if (recorder)
            recorder->beginEvent(line);
        act();
        if (recorder)
            recorder->endEvent();
    }

    // desktop_host_methods.cpp
    void installHostMethods();
    void share(const std::string& argument);

    DesktopOptions options;
    std::chrono::steady_clock::time_point started;
    std::string assetsDir;
    std::string dataDir;
    std::string shotsDir;

    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<engine::SdlRenderer> offscreen; // headless pictures
    engine::Size pixels{1024, 768};
    FramePacer pacer{1.0 / 60.0};
    OverlayPainter painter;
    engine::DrawList overlay; // kept between frames for its storage

    std::unique_ptr<HostAdKit> ads; // no fill, or pretend ads with --pretend-ads
    std::unique_ptr<JsonlAnalytics> analytics;
    DesktopHandoff handoff;
    common::HostMethodTable host;
    DialogOverlay dialogs{[this](const std::string& id, int code) {
        hostEvent("alert " + std::to_string(code) + " " + id, [&] { native::alertDidDismiss(id, code); });
    }};
    MouseTouch mouse{[this](engine::TouchPhase phase, int id, engine::Vec2 p) { touched(phase, id, p); }};
    FingerTouch fingers{[this](engine::TouchPhase phase, int id, engine::Vec2 p) { touched(phase, id, p); }};
    std::unique_ptr<AutoplayBot> bot;
    bool botPlaying = false;
    ScreenshotPlan plan;
    ProcessMeter sceneMeter; // since the running scene began
    ProcessMeter runMeter;   // since the first frame
    std::string currentScene;

    std::FILE* traceOut = nullptr; // --trace
    std::unique_ptr<common::SessionRecorder> recorder;
    std::unique_ptr<common::RecordedAdKit> recordedAds;
    std::unique_ptr<common::TracedAdKit> tracedAds;
    std::unique_ptr<common::RecordingAnalytics> tracedAnalytics;
    std::unique_ptr<common::RecordingAppServices> tracedApp;
    std::optional<common::ReplayScript> replay;
    std::size_t replayNext = 0;
    bool replaying = false;                       // the script plays; the mouse waits
    common::ScriptedAdKit replayAds;              // a replay's ads come from its script
    engine::SettingsStore* replayStore = nullptr; // its store, which `store has` lines fill untraced
    std::optional<engine::Size> replayWindow;     // while replaying, the game's window is the recorded one

    bool quit = false;
    bool backgrounded = false;
    bool backKeyToGame = false; // the game heard the back key go down, so it hears it come up
    bool readyPrinted = false;
    long long framesRun = 0;
    long long tailFrames = -1; // headless: frames left once the bot is done
};

} // namespace desktop

#pragma once
// The headless host: every platform service scripted and recorded as a JSON Lines trace, a fixed
// seed and a fixed frame time. Game tests use it as their fixture; glimmoto-sim drives it.
//
// Only one HeadlessGame may live at a time (the director is process-wide); constructing a new
// one after the last is destroyed gives a clean world.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/settings/settings_store.h"
#include "hosts/common/host_method_table.h"
#include "hosts/common/json_line.h"
#include "hosts/common/recording_audio.h"
#include "hosts/common/scripted_ad_kit.h"
#include "hosts/headless/trace_event.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace headless {

// A native dialog the game opened and nobody has answered yet.
struct OpenAlert {
    std::string id;
    std::string title;
    std::string message;
    std::string cancel;
    std::string returnButton;
    std::string other;
};

class HeadlessGame {
public:
    // Set fields one by one: designated initializers that skip fields warn under -Wextra.
    struct Options {
        engine::Size window{1024, 768}; // pixels
        std::uint32_t seed = 1;
        std::string dataDir; // empty: a fresh temp dir, removed on destruction
        std::string assetsDir = GLIMMOTO_DEFAULT_ASSETS;
        // Gets every trace line as it happens; when unset, lines are kept for trace().
        std::function<void(const std::string& line)> traceSink;
    };

    HeadlessGame();
    explicit HeadlessGame(Options options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The start-up hook, then the launch sequence; returns what the launch hook returned.
    bool launch();

    // --- time --------------------------------------------------------------------------------
    // Runs round(seconds / interval) frames.
    void advance(double seconds);
    void frames(int count);

    // --- input (window pixels, origin lower-left; dispatched at the next frame) ---------------
    // False (and nothing queued) for a down on a finger that is already down, or a move, up or
    // cancel of a finger that is not.
    bool touchDown(int id, engine::Vec2 pixels);
    bool touchMove(int id, engine::Vec2 pixels);
    bool touchUp(int id, engine::Vec2 pixels);
    bool touchCancel(int id, engine::Vec2 pixels);
    // Down, one frame, up, one frame. False (and no frames run) when the finger is already down.
    bool tap(engine::Vec2 pixels, int id = 0);
    // Taps the centre of the node's world bounding box; false for a null node.
    bool tap(const engine::Node* node, int id = 0);
    // Down at from, `steps` moves each followed by secondsPerStep of frames, up at to, one frame.
    bool drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, double secondsPerStep = 1.0 / 60.0,
              int id = 0);
    void backKey(); // press and release, dispatched at the next frame
    void background();
    void foreground();
    // What a recorded session says of itself: the random seed (the shared twister and rand()
    // together) and the window's size in pixels, at start or when the window was resized.
    void reseed(std::uint32_t seed);
    void resizeWindow(engine::Size pixels);
    // Design points to window pixels (for touching nodes found in the scene).
    engine::Vec2 designToWindow(engine::Vec2 design) const;

    // --- native dialogs -----------------------------------------------------------------------
    // Dismisses the newest open dialog (or the one with the id) with a host button code
    // (-1 return "Yes", -2 cancel "No", -3 other); false when there is no such dialog.
    bool answerAlert(int code, std::optional<std::string> id = std::nullopt);
    const std::vector<OpenAlert>& openAlerts() const;
    // GameClose was called.
    bool closed() const;

    // --- the host's native callbacks ----------------------------------------------------------
    void scaleMyView(float ratio);
    void checkFullScreenAdStatus();
    void setAppType();
    void setRewardedVideoClosed(bool closed);
    void setRewardedVideoCompleted(bool completed);
    void backOnKeyBack();

    // --- services -----------------------------------------------------------------------------
    common::ScriptedAdKit& ads();
    // The kit as the game is given it: the scripted one, every call traced.
    platform::AdKit& tracedAds();
    common::RecordingAudio& audio();
    // The installed settings store (writes traced).
    engine::SettingsStore& store();
    // The same store, written without a trace line (what a recorded session found there).
    engine::SettingsStore& untracedStore();
    common::HostMethodTable& host();
    const std::string& dataDir() const;

    // --- the scene ------------------------------------------------------------------------------
    engine::Scene* scene() const;
    // Sprites whose picture file matches, particle systems by plist, labels by font.
    std::vector<engine::Node*> findByPicture(const std::string& file) const;
    std::vector<engine::Node*> findByClass(const std::string& className) const;
    std::vector<engine::Node*> findAll(const std::function<bool(engine::Node*)>& match) const;
    // The subtree as one JSON tree; the running scene when node is null ("null" without a scene).
    std::string dumpJson(const engine::Node* node = nullptr) const;
    // Draws the running scene off screen at window pixels and saves it as PNG.
    bool screenshot(const std::string& path);

    // --- the trace ------------------------------------------------------------------------------
    const std::vector<TraceEvent>& trace() const;
    std::vector<TraceEvent> events(std::string_view ev) const;
    void clearTrace();
    // Records an event with the current game time (the script runner's own lines).
    void emit(const common::JsonLine& line);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace headless

#pragma once
// The director owns the frame loop, the running scene and the engine's services.
//
// Each frame: input already queued is dispatched, then the scheduler runs (schedules, per-frame
// updates, actions), then a pending scene replacement takes effect, then the frame is drawn if a
// renderer is attached. Stopping the frame loop freezes game time.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/file_paths.h"
#include "engine/base/ref.h"
#include "engine/events/event_dispatcher.h"
#include "engine/math/vec2.h"
#include "engine/node/drawing_order.h"
#include "engine/node/scene.h"
#include "engine/render/draw_list.h"
#include "engine/scheduler/scheduler.h"
#include "engine/settings/settings_store.h"
#include "engine/texture/texture_cache.h"

namespace engine {

class DrawList;
class FrameRenderer;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What the director tells the outside (the headless host turns these into trace lines).
struct DirectorObserver {
    virtual ~DirectorObserver() = default;
    // Input as it is queued, whoever queued it (the mouse, a finger, a bot): a session recorder
    // writes it down with the frame it will be dispatched in.
    virtual void touchQueued(TouchPhase /*phase*/, int /*id*/, Vec2 /*windowPixels*/) {}
    virtual void keyQueued(KeyCode /*key*/, bool /*pressed*/) {}
    // op: "view", "designSize", "interval", "startAnimation", "stopAnimation", "stats",
    // "runScene", "replaceScene".
    virtual void directorOp(const std::string& /*op*/) {}
    virtual void sceneChanged(Scene* /*scene*/) {}
    // A file the engine wrote into the writable directory (path relative to it).
    virtual void fileWritten(const std::string& /*relativePath*/, std::uintmax_t /*bytes*/) {}
    // The game could not write a file of its own (a full disk, a device in its place).
    virtual void fileFailed(const std::string& /*relativePath*/, const std::string& /*why*/) {}
};

class Director {
public:
    static Director& instance();
    // The director, or null once it has been torn down at exit (nodes dying late skip it).
    static Director* live();
    ~Director();

    // --- view -----------------------------------------------------------------------------------
    bool hasView() const { return hasView_; }
    void createView(const std::string& name); // the window title on the desktop
    const std::string& viewName() const { return viewName_; }
    void setWindowSizeInPixels(Size pixels);
    Size windowSizeInPixels() const { return windowPixels_; }
    // Exact fit: the design area is stretched to the window, each axis scaled on its own.
    void setDesignResolution(Size design);
    // The design size; this is "the window size" for game code.
    Size winSize() const { return design_; }
    // Window pixels (origin lower-left) to design points.
    Vec2 windowToDesign(Vec2 pixels) const;

    // --- frame loop -------------------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double animationInterval() const { return interval_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on);
    bool displayStats() const { return stats_; }
    // Runs one frame of animationInterval() seconds (nothing while the loop is stopped). The clock
    // moves to the frame's time first; actions and calls started during the frame count from it.
    void mainLoop();
    // Game seconds since reset (frames run × interval): the current frame's time, or between
    // frames the last one's.
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frames_; }

    // --- scenes -------------------------------------------------------------------------------------
    // The first scene takes effect at once; replaceScene at the end of the current frame's update.
    void runWithScene(Ref<Scene> scene);
    void replaceScene(Ref<Scene> scene);
    Scene* runningScene() const { return running_.get(); }

    // --- input (queued, dispatched at the start of the next frame) --------------------------------
    void queueTouch(TouchPhase phase, int id, Vec2 windowPixels);
    void queueKey(KeyCode key, bool pressed);

    // --- services ------------------------------------------------------------------------------------
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    EventDispatcher& eventDispatcher() { return events_; }
    TextureCache& textureCache() { return textures_; }
    FilePaths& filePaths() { return paths_; }
    AudioEngine& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioEngine> audio);
    SettingsStore& settings() { return *settings_; }
    void setSettings(std::unique_ptr<SettingsStore> store);
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    FrameRenderer* renderer() const { return renderer_; }
    void setObserver(DirectorObserver* observer) { observer_ = observer; }
    DirectorObserver* observer() const { return observer_; }

    // Fills a draw list with the subtree of root in drawing order (used for frames and captures).
    void collectDrawList(Node* root, DrawList& out) const;

    // Ends the running scene and clears all state (tests and hosts between runs). Services stay.
    void reset();

    // True the first time since the last reset that a problem is reported under this name: for
    // log lines that would otherwise repeat each time a broken asset is used.
    bool firstReport(const std::string& what) { return reported_.insert(what).second; }

private:
    Director();
    struct QueuedInput {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
        KeyCode key = KeyCode::Other;
        bool pressed = false;
    };
    void dispatchInput();
    void applyPendingScene();
    void notify(const char* op);

    bool hasView_ = false;
    std::string viewName_;
    Size windowPixels_{1024, 768};
    Size design_{1024, 768};
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool stats_ = false;
    double time_ = 0;
    double timeBase_ = 0;            // time when the interval last changed
    std::uint64_t framesAtBase_ = 0; // frames run before that
    std::uint64_t frames_ = 0;
    Ref<Scene> running_;
    Ref<Scene> next_;
    std::vector<QueuedInput> input_;
    FilePaths paths_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_{[this] { return static_cast<Node*>(running_.get()); }};
    TextureCache textures_{paths_};
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<SettingsStore> settings_;
    FrameRenderer* renderer_ = nullptr;
    std::set<std::string> reported_;
    DrawList frame_;                 // reused so a frame allocates nothing once warm
    mutable DrawingOrder drawOrder_; // likewise, for collectDrawList
    DirectorObserver* observer_ = nullptr;
};

} // namespace engine

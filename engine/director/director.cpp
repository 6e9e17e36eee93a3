#include "engine/director/director.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_renderer.h"

namespace engine {
namespace {

enum class Lifetime { NotYet, Alive, Gone };
Lifetime g_lifetime = Lifetime::NotYet;

} // namespace

Director& Director::instance() {
    static Director director;
    return director;
}

Director* Director::live() {
    return g_lifetime == Lifetime::Gone ? nullptr : &instance();
}

Director::Director()
    : audio_(std::make_unique<SilentAudioEngine>()), settings_(std::make_unique<MemorySettingsStore>()) {
    g_lifetime = Lifetime::Alive;
    textures_.setMemoryBudget(TextureCache::budgetForThisMachine());
}

Director::~Director() {
    // Tear the scenes down while the services they unregister from still exist.
    reset();
    g_lifetime = Lifetime::Gone;
}

void Director::notify(const char* op) {
    if (observer_) {
        observer_->directorOp(op);
    }
}

// --- view ---------------------------------------------------------------------------------------------

void Director::createView(const std::string& name) {
    viewName_ = name;
    hasView_ = true;
    notify("view");
}

void Director::setWindowSizeInPixels(Size pixels) {
    if (pixels.width > 0 && pixels.height > 0) {
        windowPixels_ = pixels;
    }
}

void Director::setDesignResolution(Size design) {
    if (design.width <= 0 || design.height <= 0) {
        log("design resolution %gx%g ignored", double(design.width), double(design.height));
        return;
    }
    design_ = design;
    notify("designSize");
}

Vec2 Director::windowToDesign(Vec2 pixels) const {
    // Exact fit: each axis on its own; both origins are lower-left.
    return {pixels.x * design_.width / windowPixels_.width, pixels.y * design_.height / windowPixels_.height};
}

// --- frame loop -------------------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        log("animation interval %g ignored", seconds);
        return;
    }
    timeBase_ = time_;
    framesAtBase_ = frames_;
    interval_ = seconds;
    notify("interval");
}

void Director::startAnimation() {
    animating_ = true;
    notify("startAnimation");
}

void Director::stopAnimation() {
    animating_ = false;
    notify("stopAnimation");
}

void Director::setDisplayStats(bool on) {
    stats_ = on;
    notify("stats");
}

void Director::mainLoop() {
    if (!animating_) {
        return;
    }
    // The clock moves first: everything this frame does happens at its time, and what it starts
    // (from a touch, a scheduled call or a callback) counts from there, so it first moves next frame.
    ++frames_;
    // Counted from frames rather than summed, so the clock shows 100 after 6,000 frames of 1/60 s.
    time_ = timeBase_ + double(frames_ - framesAtBase_) * interval_;
    scheduler_.beginFrame();
    actions_.beginFrame();
    // One picture a frame of what the game said it will want soon; decoded only if drawn.
    textures_.loadAhead(renderer_ != nullptr);
    if (const Texture* ahead = textures_.decodedAhead(); ahead && renderer_) {
        renderer_->upload(*ahead);
    }
    dispatchInput();
    scheduler_.update(interval_);
    actions_.update(interval_);
    applyPendingScene();
    if (renderer_ && running_) {
        frame_.clear();
        collectDrawList(running_.get(), frame_);
        renderer_->drawFrame(frame_, design_);
    }
}

// --- scenes ---------------------------------------------------------------------------------------------

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene) {
        return;
    }
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    notify("runScene");
    Ref<Scene> entering = running_;
    entering->onEnter();
    if (observer_ && running_ == entering) {
        observer_->sceneChanged(entering.get());
    }
}

void Director::replaceScene(Ref<Scene> scene) {
    if (!scene) {
        return;
    }
    if (next_ && next_ != scene) {
        next_->cleanup(); // superseded before it ever ran
    }
    next_ = std::move(scene);
    notify("replaceScene");
}

void Director::applyPendingScene() {
    if (!next_) {
        return;
    }
    Ref<Scene> old = std::move(running_);
    Ref<Scene> entering = std::move(next_);
    if (old == entering) {
        running_ = std::move(old);
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_ = entering;
    entering->onEnter();
    if (observer_) {
        observer_->sceneChanged(entering.get());
    }
    // old is released after the new scene has taken over; then the pictures neither uses go.
    old = nullptr;
    textures_.sceneChanged();
    audio_->releaseIdleEffects();
#if defined(__GLIBC__)
    // What the last scene's pictures and sounds took sits in holes of the heap, which glibc keeps
    // for itself: handed back now, the next scene's peak starts from what is in use.
    malloc_trim(0);
#endif
}

// --- input ------------------------------------------------------------------------------------------------

void Director::queueTouch(TouchPhase phase, int id, Vec2 windowPixels) {
    QueuedInput in;
    in.phase = phase;
    in.id = id;
    in.location = windowPixels;
    input_.push_back(in);
    if (observer_) {
        observer_->touchQueued(phase, id, windowPixels);
    }
}

void Director::queueKey(KeyCode key, bool pressed) {
    QueuedInput in;
    in.isKey = true;
    in.key = key;
    in.pressed = pressed;
    input_.push_back(in);
    if (observer_) {
        observer_->keyQueued(key, pressed);
    }
}

void Director::dispatchInput() {
    // Input queued by the handlers themselves waits for the next frame.
    std::vector<QueuedInput> batch;
    batch.swap(input_);
    for (const QueuedInput& in : batch) {
        if (in.isKey) {
            if (in.pressed) {
                events_.keyPressed(in.key);
            } else {
                events_.keyReleased(in.key);
            }
            continue;
        }
        const Vec2 at = windowToDesign(in.location);
        switch (in.phase) {
        case TouchPhase::Began:
            events_.touchBegan(in.id, at);
            break;
        case TouchPhase::Moved:
            events_.touchMoved(in.id, at);
            break;
        case TouchPhase::Ended:
            events_.touchEnded(in.id, at);
            break;
        case TouchPhase::Cancelled:
            events_.touchCancelled(in.id, at);
            break;
        }
    }
}

// --- services ---------------------------------------------------------------------------------------------

void Director::setAudio(std::unique_ptr<AudioEngine> audio) {
    audio_ = audio ? std::move(audio) : std::make_unique<SilentAudioEngine>();
}

void Director::setSettings(std::unique_ptr<SettingsStore> store) {
    settings_ = store ? std::move(store) : std::make_unique<MemorySettingsStore>();
}

// --- drawing --------------------------------------------------------------------------------------------

void Director::collectDrawList(Node* root, DrawList& out) const {
    // The same order touches follow; lifted subtrees come whole, so a clip closes after its content.
    drawOrder_.build(root);
    for (const DrawStep& step : drawOrder_.steps()) {
        const Affine world = step.node->nodeToWorldTransform();
        if (step.closes) {
            step.node->drawAfterChildren(out, world);
        } else {
            step.node->draw(out, world);
        }
    }
}

// --- reset ----------------------------------------------------------------------------------------------

void Director::reset() {
    Ref<Scene> old = std::move(running_);
    Ref<Scene> pending = std::move(next_);
    if (old) {
        if (old->isRunning()) {
            old->onExit();
        }
        old->cleanup();
    }
    if (pending) {
        pending->cleanup();
    }
    old = nullptr;
    pending = nullptr;

    input_.clear();
    scheduler_.clear();
    actions_.clear();
    events_.removeAll();
    events_.setEnabled(true);
    textures_.removeAll();
    textures_.setMemoryBudget(TextureCache::budgetForThisMachine());
    reported_.clear();

    hasView_ = false;
    viewName_.clear();
    windowPixels_ = {1024, 768};
    design_ = {1024, 768};
    interval_ = 1.0 / 60.0;
    animating_ = true;
    stats_ = false;
    time_ = 0;
    timeBase_ = 0;
    framesAtBase_ = 0;
    frames_ = 0;
}

} // namespace engine

#include "hosts/headless/autoplay.h"

#include <deque>
#include <utility>

#include "engine/director/director.h"
#include "hosts/headless/autoplay_eyes.h"

using engine::Director;
using engine::TouchPhase;
using engine::Vec2;
using namespace autoplay;

namespace {

// One thing the bot does over one or more frames; true once it is done.
using Step = std::function<bool()>;

enum class Phase { Title, LevelSelect, EnterTyre, Wheel, Tools, Leave, BackToSelect, Done };

// How long a tool keeps touches held after it has acted, by its panel picture; the bot keeps its
// finger down that long, as a player waiting for the animation would.
double holdAfterHit(const std::string& icon) {
    if (icon == "TR_PanelTool1.png" || icon == "TR_PanelTool3.png") return 2.2;
    if (icon == "TR_PanelTool2.png" || icon == "TR_PanelTool4.png") return 2.4;
    if (icon == "TR_PanelTool6.png") return 3.8;
    return 0.1; // a plug goes in at once
}

} // namespace

struct AutoplayBot::State {
    Hooks hooks;
    Phase phase = Phase::Title;
    std::deque<Step> steps;
    std::string status = "waiting for the title screen";
    bool failed = false;
    bool fingerDown = false;
    Vec2 finger;
    double phaseStart = 0;
    int misses = 0;
    engine::Scene* scene = nullptr; // the scene the current steps were planned for

    double now() const { return Director::instance().time(); }

    void touch(TouchPhase phase, Vec2 design) {
        finger = design;
        fingerDown = phase == TouchPhase::Began || phase == TouchPhase::Moved;
        Director::instance().queueTouch(phase, 0, toPixels(design));
    }

    void enter(Phase next, std::string what) {
        phase = next;
        status = std::move(what);
        phaseStart = now();
        steps.clear();
    }

    void fail(std::string why) {
        failed = true;
        status = "failed: " + std::move(why);
        if (fingerDown) touch(TouchPhase::Ended, finger);
        phase = Phase::Done;
        steps.clear();
    }

    // --- step builders -----------------------------------------------------------------------
    void waitFor(double seconds) {
        steps.emplace_back([this, seconds, until = -1.0]() mutable {
            if (until < 0) until = now() + seconds;
            return now() >= until;
        });
    }
    void waitUntil(std::function<bool()> ready, double timeout, std::string what) {
        steps.emplace_back([this, ready = std::move(ready), timeout, what = std::move(what), until = -1.0]() mutable {
            if (until < 0) until = now() + timeout;
            if (ready()) return true;
            if (now() > until) fail("timed out waiting for " + what);
            return false;
        });
    }
    void tap(std::function<Vec2()> where) {
        steps.emplace_back([this, where] {
            touch(TouchPhase::Began, where());
            return true;
        });
        steps.emplace_back([this] {
            touch(TouchPhase::Ended, finger);
            return true;
        });
    }
    // Moves the finger a few points a frame towards a target that may move while it goes.
    void dragTo(std::function<Vec2()> target, float pointsPerFrame) {
        steps.emplace_back([this, target, pointsPerFrame] {
            const Vec2 goal = target();
            const Vec2 d = goal - finger;
            const float len = d.length();
            const Vec2 next = len <= pointsPerFrame ? goal : finger + d * (pointsPerFrame / len);
            touch(TouchPhase::Moved, next);
            return next == target();
        });
    }
    void then(std::function<void()> fn) {
        steps.emplace_back([fn = std::move(fn)] {
            fn();
            return true;
        });
    }

    // --- the tour ------------------------------------------------------------------------------
    void plan();
    void planWheel();
    void planTool();
    bool frame();
};

void AutoplayBot::State::plan() {
    const std::string name = sceneName();
    switch (phase) {
    case Phase::Title:
        if (name != "MainScreen") return;
        status = "title screen: tapping play";
        waitFor(3.0); // the title's listeners come after 2 s, the play button lands by then
        tap([] { return centre(findSprite("MS_play-button.png")); });
        then([this] { enter(Phase::LevelSelect, "waiting for level select"); });
        return;
    case Phase::LevelSelect:
        if (name != "LevelScreen") return;
        status = "level select: tapping the tyre tile";
        waitFor(1.0);
        then([this] {
            engine::Node* tile = findSprite("LS_Level_1.png");
            if (!tile) return fail("no tyre tile in level select");
            if (tile->scaleX() < 0.95f) { // not centred: drag the strip until it is
                const Vec2 from = winCentre();
                touch(TouchPhase::Began, from);
                dragTo([from, dx = from.x - centre(tile).x] { return from + Vec2{dx, 0}; }, 12);
                steps.emplace_back([this] {
                    touch(TouchPhase::Ended, finger);
                    return true;
                });
                waitFor(0.6);
            }
            tap([] { return centre(findSprite("LS_Level_1.png")); });
            then([this] { enter(Phase::EnterTyre, "waiting for the tyre level"); });
        });
        return;
    case Phase::EnterTyre:
        if (name != "TyreRepair") return;
        waitFor(2.3); // listeners come 2 s after creation
        then([this] { enter(Phase::Wheel, "tyre level: choosing a wheel"); });
        return;
    case Phase::Wheel: planWheel(); return;
    case Phase::Tools: planTool(); return;
    case Phase::Leave:
        status = "level done: tapping the setting button";
        waitFor(1.0);
        tap([] { return centre(findSprite("setting_Menu.png")); });
        waitUntil([this] { return hooks.dialogOpen && hooks.dialogOpen(); }, 3.0, "the exit dialog");
        then([this] {
            hooks.answerDialog(-1);
            enter(Phase::BackToSelect, "answered Yes: waiting for level select");
        });
        return;
    case Phase::BackToSelect:
        if (name == "LevelScreen") enter(Phase::Done, "tour finished");
        return;
    case Phase::Done: return;
    }
}

void AutoplayBot::State::planWheel() {
    if (sceneName() != "TyreRepair") return fail("left the tyre level unexpectedly");
    if (repairedWheels() == 2) {
        waitUntil([] { return levelComplete(); }, 3.0, "the phase-complete burst");
        then([this] { enter(Phase::Leave, "level complete"); });
        return;
    }
    engine::Node* wheel = damagedWheel();
    if (!wheel) return fail("no damaged wheel to tap");
    status = "tapping a punctured wheel";
    tap([wheel] { return centre(wheel); });
    waitUntil([] { return closeUpOpen() && toolsReady(); }, 4.0, "the close-up");
    // Drag the tyre down in its window until it locks, so that both holes are in view.
    then([this] {
        const engine::Rect window = scrollWindow();
        const Vec2 from{window.midX(), window.maxY() - 40};
        touch(TouchPhase::Began, from);
        dragTo([from] { return from - Vec2{0, 300}; }, 10);
        steps.emplace_back([this] {
            touch(TouchPhase::Ended, finger);
            return true;
        });
        waitFor(0.3);
        then([this] { enter(Phase::Tools, "repairing the holes"); });
    });
}

void AutoplayBot::State::planTool() {
    if (sceneName() != "TyreRepair") return fail("left the tyre level unexpectedly");
    if (!closeUpOpen()) {
        waitUntil([] { return !closeUpMoving(); }, 2.0, "the close-up to close");
        then([this] { enter(Phase::Wheel, "wheel done: choosing the next wheel"); });
        return;
    }
    engine::Node* icon = usableIcon();
    if (!icon) {
        waitFor(0.2); // icons still sliding
        return;
    }
    const std::string picture = pictureOf(icon);
    status = "using " + picture;
    tap([icon] { return centre(icon); });
    steps.pop_back(); // keep the finger down: the tool is in the hand now
    waitFor(2.0 / 60);
    then([this, picture] {
        engine::Node* hole = holeToWorkOn();
        if (!hole) {
            touch(TouchPhase::Ended, finger);
            if (++misses > 10) fail("no hole shows a hint for " + picture);
            waitFor(0.5);
            return;
        }
        dragTo([hole] { return fingerFor(hole); }, 8);
        const double arrived = -1;
        steps.emplace_back([this, picture, arrived]() mutable {
            if (arrived < 0) arrived = now();
            if (!hintsShown()) { // the tool has acted: wait out its animation with the finger down
                waitFor(holdAfterHit(picture));
                return true;
            }
            if (now() - arrived > 0.5) {
                if (++misses > 10) fail("the tool never took on a hole: " + picture);
                return true;
            }
            return false;
        });
        steps.emplace_back([this] {
            touch(TouchPhase::Ended, finger);
            return true;
        });
        waitFor(0.3);
    });
}

// Runs steps until one touches the game or waits; false once the tour is over.
bool AutoplayBot::State::frame() {
    if (phase == Phase::Done) return false;
    engine::Scene* running = Director::instance().runningScene();
    if (running != scene) { // a new scene: what was planned for the old one is void
        scene = running;
        if (fingerDown) fingerDown = false;
        steps.clear();
    }
    if (now() - phaseStart > 120) {
        fail("stuck: " + status);
        return false;
    }
    for (int guard = 0; guard < 16 && phase != Phase::Done; ++guard) {
        if (steps.empty()) {
            plan();
            if (steps.empty()) return phase != Phase::Done;
        }
        const bool touched = Director::instance().frameCount() != 0 && false;
        (void)touched;
        Step step = steps.front();
        const bool done = step();
        if (phase == Phase::Done) return false;
        if (!done) return true;
        if (!steps.empty()) steps.pop_front();
        if (pendingTouch()) return true;
    }
    return phase != Phase::Done;
}

AutoplayBot::AutoplayBot(Hooks hooks) : state_(std::make_unique<State>()) {
    state_->hooks = std::move(hooks);
    state_->phaseStart = state_->now();
}

AutoplayBot::~AutoplayBot() = default;

bool AutoplayBot::beforeFrame() { return state_->frame(); }

std::string AutoplayBot::status() const { return state_->status; }

bool AutoplayBot::failed() const { return state_->failed || state_->phase != Phase::Done; }

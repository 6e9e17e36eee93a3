#include "hosts/headless/autoplay.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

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
    if (icon == "TR_PanelTool1.png" || icon == "TR_PanelTool3.png")
        return 2.2;
    if (icon == "TR_PanelTool2.png" || icon == "TR_PanelTool4.png")
        return 2.4;
    if (icon == "TR_PanelTool6.png")
        return 3.8;
    return 0.1; // a plug goes in at once
}

} // namespace

struct AutoplayBot::State {
    Hooks hooks;
    Phase phase = Phase::Title;
    std::deque<Step> steps;
    std::vector<Step> fresh; // planned by the running step: they go right after it
    bool restart = false;    // the running step cleared the plan
    bool touched = false;    // a touch was queued this frame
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
        touched = true;
        Director::instance().queueTouch(phase, 0, toPixels(design));
    }

    void enter(Phase next, std::string what) {
        phase = next;
        status = std::move(what);
        phaseStart = now();
        misses = 0;
        restart = true;
    }

    void fail(std::string why) {
        failed = true;
        status = "failed: " + std::move(why);
        if (fingerDown)
            touch(TouchPhase::Ended, finger);
        phase = Phase::Done;
        restart = true;
    }

    // --- step builders -----------------------------------------------------------------------
    void add(Step step) { fresh.push_back(std::move(step)); }
    void waitFor(double seconds) {
        add([this, seconds, until = -1.0]() mutable {
            if (until < 0)
                until = now() + seconds;
            return now() >= until;
        });
    }
    void waitUntil(std::function<bool()> ready, double timeout, std::string what) {
        add([this, ready = std::move(ready), timeout, what = std::move(what), until = -1.0]() mutable {
            if (until < 0)
                until = now() + timeout;
            if (ready())
                return true;
            if (now() > until)
                fail("timed out waiting for " + what);
            return false;
        });
    }
    void press(std::function<Vec2()> where) {
        add([this, where = std::move(where)] {
            touch(TouchPhase::Began, where());
            return true;
        });
    }
    void release() {
        add([this] {
            touch(TouchPhase::Ended, finger);
            return true;
        });
    }
    void tap(std::function<Vec2()> where) {
        press(std::move(where));
        release();
    }
    // Moves the finger a few points a frame towards a target that may move while it goes.
    void dragTo(std::function<Vec2()> target, float pointsPerFrame) {
        add([this, target = std::move(target), pointsPerFrame] {
            const Vec2 goal = target();
            const Vec2 d = goal - finger;
            const float len = d.length();
            const Vec2 next = len <= pointsPerFrame ? goal : finger + d * (pointsPerFrame / len);
            touch(TouchPhase::Moved, next);
            return len <= pointsPerFrame;
        });
    }
    void then(std::function<void()> fn) {
        add([fn = std::move(fn)] {
            fn();
            return true;
        });
    }

    // --- the tour -----------------------------------------------------------------------------
    void plan();
    void planWheel();
    void planTool();
    void scrollTyre();
    bool frame();
};

void AutoplayBot::State::plan() {
    const std::string name = sceneName();
    switch (phase) {
    case Phase::Title:
        // Picks the tour up wherever the game is.
        if (name == "LevelScreen")
            return enter(Phase::LevelSelect, "level select");
        if (name == "TyreRepair")
            return enter(Phase::Wheel, "tyre level");
        if (name != "MainScreen")
            return;
        status = "title screen: tapping play";
        waitFor(3.0); // the title's listeners come after 2 s, the play button lands by then
        tap([] { return centre(findSprite("MS_play-button.png")); });
        then([this] { enter(Phase::LevelSelect, "waiting for level select"); });
        return;
    case Phase::LevelSelect:
        if (name != "LevelScreen")
            return;
        status = "level select: tapping the tyre tile";
        waitFor(1.0);
        then([this] {
            engine::Node* tile = findSprite("LS_Level_1.png");
            if (!tile)
                return fail("no tyre tile in level select");
            if (tile->scaleX() < 0.95f) { // not centred: drag the strip until it is
                const Vec2 from = winCentre();
                press([from] { return from; });
                dragTo([from, dx = from.x - centre(tile).x] { return from + Vec2{dx, 0}; }, 12);
                release();
                waitFor(0.6);
            }
            tap([] { return centre(findSprite("LS_Level_1.png")); });
            then([this] { enter(Phase::EnterTyre, "waiting for the tyre level"); });
        });
        return;
    case Phase::EnterTyre:
        if (name != "TyreRepair")
            return;
        waitFor(2.3); // listeners come 2 s after creation
        then([this] { enter(Phase::Wheel, "tyre level: choosing a wheel"); });
        return;
    case Phase::Wheel:
        planWheel();
        return;
    case Phase::Tools:
        planTool();
        return;
    case Phase::Leave:
        status = "level done: tapping the setting button";
        waitFor(1.0);
        tap([] { return centre(findSprite("setting_Menu.png")); });
        waitUntil([this] { return hooks.dialogOpen && hooks.dialogOpen(); }, 3.0, "the exit dialog");
        then([this] {
            if (hooks.answerDialog)
                hooks.answerDialog(-1);
            enter(Phase::BackToSelect, "answered Yes: waiting for level select");
        });
        return;
    case Phase::BackToSelect:
        if (name == "LevelScreen")
            enter(Phase::Done, "tour finished");
        return;
    case Phase::Done:
        return;
    }
}

void AutoplayBot::State::planWheel() {
    if (sceneName() != "TyreRepair")
        return fail("left the tyre level unexpectedly");
    if (repairedWheels() == 2) {
        waitUntil([] { return levelComplete(); }, 3.0, "the phase-complete burst");
        then([this] { enter(Phase::Leave, "level complete"); });
        return;
    }
    if (closeUpOpen())
        return enter(Phase::Tools, "repairing the holes");
    engine::Node* wheel = damagedWheel();
    if (!wheel)
        return fail("no damaged wheel to tap");
    status = "tapping a punctured wheel";
    tap([wheel] { return centre(wheel); });
    // A tap the level was not ready for is tried again, as a child would.
    add([this, until = -1.0]() mutable {
        if (until < 0)
            until = now() + 1.0;
        if (closeUpMoving() || closeUpOpen()) {
            waitUntil([] { return closeUpOpen() && toolsReady(); }, 4.0, "the close-up");
            then([this] { enter(Phase::Tools, "repairing the holes"); });
            return true;
        }
        if (now() < until)
            return false;
        if (++misses > 10)
            fail("the wheel does not open");
        return true;
    });
}

void AutoplayBot::State::scrollTyre() {
    // Drag the tyre down in its window until it locks, so that both holes are in view.
    status = "scrolling the tyre";
    const engine::Rect window = scrollWindow();
    const Vec2 from{window.midX(), window.maxY() - 40};
    press([from] { return from; });
    dragTo([from] { return from - Vec2{0, 300}; }, 10);
    release();
    waitFor(0.3);
}

void AutoplayBot::State::planTool() {
    if (sceneName() != "TyreRepair")
        return fail("left the tyre level unexpectedly");
    if (!closeUpOpen()) {
        waitUntil([] { return !closeUpMoving(); }, 2.0, "the close-up to close");
        then([this] { enter(Phase::Wheel, "wheel done: choosing the next wheel"); });
        return;
    }
    if (holeOutOfView()) {
        if (++misses > 10)
            return fail("the tyre does not scroll");
        return scrollTyre();
    }
    engine::Node* icon = usableIcon();
    if (!icon) {
        waitFor(0.2); // icons still sliding
        return;
    }
    const std::string picture = pictureOf(icon);
    status = "using " + picture;
    press([icon] { return centre(icon); }); // the finger stays down: the tool is in the hand
    waitFor(2.0 / 60);
    then([this, picture] {
        engine::Node* hole = holeToWorkOn();
        if (!hole) {
            touch(TouchPhase::Ended, finger);
            if (++misses > 10)
                fail("no hole shows a hint for " + picture);
            waitFor(0.5);
            return;
        }
        dragTo([hole] { return fingerFor(hole); }, 8);
        add([this, picture, arrived = -1.0]() mutable {
            if (arrived < 0)
                arrived = now();
            if (!hintsShown()) { // the tool has acted: wait out its animation with the finger down
                waitFor(holdAfterHit(picture));
                return true;
            }
            if (now() - arrived > 0.5) {
                if (++misses > 10)
                    fail("the tool never took on a hole: " + picture);
                return true;
            }
            return false;
        });
        release();
        waitFor(0.3);
    });
}

// Runs steps until one touches the game or waits; false once the tour is over.
bool AutoplayBot::State::frame() {
    if (phase == Phase::Done)
        return false;
    engine::Scene* running = Director::instance().runningScene();
    if (running != scene) { // a new scene: what was planned for the old one is void
        scene = running;
        fingerDown = false;
        steps.clear();
    }
    if (now() - phaseStart > 120) {
        fail("stuck: " + status);
        return false;
    }
    touched = false;
    for (int guard = 0; guard < 32 && !touched && phase != Phase::Done; ++guard) {
        fresh.clear();
        restart = false;
        bool done = true;
        if (steps.empty())
            plan();
        else
            done = steps.front()();
        if (restart)
            steps.clear();
        else if (done && !steps.empty())
            steps.pop_front();
        steps.insert(steps.begin(), fresh.begin(), fresh.end());
        if (!done || (steps.empty() && !restart && fresh.empty()))
            break; // waiting, or nothing to do yet
    }
    fresh.clear();
    return phase != Phase::Done;
}

AutoplayBot::AutoplayBot(Hooks hooks) : state_(std::make_unique<State>()) {
    state_->hooks = std::move(hooks);
    state_->phaseStart = state_->now();
}

AutoplayBot::~AutoplayBot() = default;

bool AutoplayBot::beforeFrame() {
    return state_->frame();
}

std::string AutoplayBot::status() const {
    return state_->status;
}

bool AutoplayBot::failed() const {
    return state_->failed || state_->phase != Phase::Done;
}

/*
 * Drives the game through a list of level strategies as a state machine. Each beforeFrame hands
 * plan to the player's runFrame; plan reads the running scene's name and the current phase, then
 * queues waits, taps and drags on the player or moves to another phase. Queued gestures usually
 * end in a callback that calls enter, so the phase changes after them. The index next and the flag
 * played carry the place in the list from phase to phase.
 */
#include "hosts/common/autoplay.h"

#include <utility>
#include <vector>

#include "engine/node/node.h"
#include "hosts/common/autoplay_eyes.h"
#include "hosts/common/autoplay_player.h"
#include "hosts/common/autoplay_strategy.h"

using engine::Vec2;
using namespace autoplay;

namespace {

enum class Phase { Title, LevelSelect, EnterLevel, Level, Leave, BackToSelect, Done };

} // namespace

struct AutoplayBot::Tour {
    Hooks hooks;
    Player player;
    Phase phase = Phase::Title;
    std::vector<std::unique_ptr<LevelStrategy>> levels = makeStrategies();
    std::size_t next = 0; // the level the tour goes to next
    bool played = false;  // the level being left was the one with the strategy `next`

    void enter(Phase to, std::string what) {
        phase = to;
        player.enter(std::move(what));
        if (to == Phase::Done)
            player.stop();
    }
    // Null once next has passed the last strategy, which is how the phases notice the end of the
    // list.
    LevelStrategy* current() const { return next < levels.size() ? levels[next].get() : nullptr; }
    // Also moves next to the match, so a tour picked up inside a level goes on from there and
    // skips the strategies before it. Without a match next stays put.
    LevelStrategy* strategyFor(const std::string& name) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (name == levels[i]->levelClass()) {
                next = i;
                return levels[i].get();
            }
        return nullptr;
    }
    // The level has to be levels[next]: the Level phase reaches its strategy through current(),
    // and BackToSelect advances next because played is set here.
    void play(LevelStrategy& level) {
        played = true;
        level.start();
        enter(Phase::Level, std::string(level.levelClass()) + ": playing");
    }

    void plan();
    void pickUp(const std::string& name);
    void planLevelSelect();
    void planLeave();
};

// Picks the tour up wherever the game is.
void AutoplayBot::Tour::pickUp(const std::string& name) {
    if (name == "LevelScreen")
        return enter(Phase::LevelSelect, "level select");
    if (LevelStrategy* level = strategyFor(name))
        return play(*level);
    if (name != "MainScreen") {
        // A level the player cannot play yet: out through the exit dialog once it listens.
        if (!findSprite("setting_Menu.png"))
            return;
        player.setStatus(name + ": no strategy, leaving");
        player.waitFor(2.3);
        player.then([this, name] { enter(Phase::Leave, name + ": no strategy, leaving"); });
        return;
    }
    player.setStatus("title screen: tapping play");
    player.waitFor(3.0); // the title's listeners come after 2 s, the play button lands by then
    player.tap([] { return centre(findSprite("MS_play-button.png")); });
    player.then([this] { enter(Phase::LevelSelect, "waiting for level select"); });
}

void AutoplayBot::Tour::planLevelSelect() {
    LevelStrategy* level = current();
    if (!level)
        return enter(Phase::Done, "tour finished");
    const std::string tilePicture = level->tilePicture();
    player.setStatus("level select: tapping " + tilePicture);
    player.waitFor(1.0);
    player.then([this, tilePicture] {
        const engine::Node* tile = findSprite(tilePicture);
        if (!tile)
            return player.fail("no tile " + tilePicture + " in level select");
        if (tile->scaleX() < 0.95f) { // not centred: drag the strip until it is
            const Vec2 from = winCentre();
            player.press([from] { return from; });
            // The finger travels the tile's distance from the centre: with the centre at x 400 and
            // the tile at 700, dx is -300 and the drag ends at x 100.
            player.dragTo([from, dx = from.x - centre(tile).x] { return from + Vec2{dx, 0}; }, 12);
            player.release();
            player.waitFor(0.6);
        }
        player.tap([tilePicture] { return centre(findSprite(tilePicture)); });
        player.then(
            [this] { enter(Phase::EnterLevel, "waiting for " + std::string(current()->levelClass())); });
    });
}

void AutoplayBot::Tour::planLeave() {
    player.setStatus("level done: tapping the setting button");
    player.waitFor(1.0);
    player.tap([] { return centre(findSprite("setting_Menu.png")); });
    // An empty dialogOpen hook reads as a closed dialog, so this wait can succeed only with the
    // hook set.
    player.waitUntil([this] { return hooks.dialogOpen && hooks.dialogOpen(); }, 3.0, "the exit dialog");
    player.then([this] {
        if (hooks.answerDialog)
            hooks.answerDialog(-1);
        enter(Phase::BackToSelect, "answered Yes: waiting for level select");
    });
}

void AutoplayBot::Tour::plan() {
    const std::string name = sceneName();
    switch (phase) {
    case Phase::Title:
        return pickUp(name);
    case Phase::LevelSelect:
        if (name == "LevelScreen")
            planLevelSelect();
        return;
    case Phase::EnterLevel:
        if (!current() || name != current()->levelClass())
            return;
        player.waitFor(2.3); // listeners come 2 s after creation
        player.then([this] { play(*current()); });
        return;
    case Phase::Level:
        // current() is not null here: play is the one way into this phase, and both its callers
        // have a strategy at next.
        if (!current()->isDone())
            return current()->plan(player);
        phase = Phase::Leave;
        return planLeave();
    case Phase::Leave:
        return planLeave();
    case Phase::BackToSelect:
        if (name != "LevelScreen")
            return;
        // Only a played level counts; after leaving one without a strategy, next still names the
        // level to visit. With a single level, next goes from 0 to 1, current() turns null and the
        // tour ends.
        if (std::exchange(played, false))
            ++next;
        if (current())
            return enter(Phase::LevelSelect, "level select");
        return enter(Phase::Done, "tour finished");
    case Phase::Done:
        return;
    }
}

AutoplayBot::AutoplayBot(Hooks hooks, const std::string& onlyLevel) : tour_(std::make_unique<Tour>()) {
    tour_->hooks = std::move(hooks);
    if (onlyLevel.empty())
        return;
    std::vector<std::unique_ptr<LevelStrategy>>& levels = tour_->levels;
    std::erase_if(levels, [&](const auto& level) { return onlyLevel != level->levelClass(); });
    if (levels.empty())
        tour_->player.fail("no strategy for the level " + onlyLevel);
}

// Defined here because unique_ptr needs the complete Tour to delete it, and the header only
// declares that type.
AutoplayBot::~AutoplayBot() = default;

bool AutoplayBot::beforeFrame() {
    tour_->player.runFrame([this] { tour_->plan(); });
    return !tour_->player.stopped();
}

std::vector<std::string> AutoplayBot::levelClasses() {
    std::vector<std::string> names;
    for (const auto& level : makeStrategies())
        names.emplace_back(level->levelClass());
    return names;
}

std::string AutoplayBot::status() const {
    return tour_->player.status();
}

// A tour still running counts as failed too, so the answer is meaningful once beforeFrame has
// returned false.
bool AutoplayBot::failed() const {
    return tour_->player.failed() || !tour_->player.stopped();
}

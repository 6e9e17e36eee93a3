#pragma once
// How the autoplay player plays one level. The tour brings the player into the level (tapping the
// level's tile in level select, waiting for its listeners) and takes it out again (setting button,
// "Yes"); a strategy plays what lies in between.
//
// The levels and their order come from the level table (toolkit/level_table.h): a strategy knows
// its level's class and tile from its row. To add a level: write hosts/common/autoplay_<level>.cpp
// with a class derived from LevelStrategy and a factory function, and add one line for it to
// kStrategies in autoplay_strategy.cpp (a declaration and the level's class with the factory).
// Levels without a strategy are left out of the tour; no other strategy changes.
//
//     class WashStrategy : public autoplay::LevelStrategy {
//         void start() override { ... }
//         void plan(autoplay::Player& player) override {
//             ...                          // plan a few steps with player.tap(...), dragTo(...)
//             player.then([this] { done(); });   // once the level is complete
//         }
//     };
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/autoplay_player.h"
#include "toolkit/level_table.h"

namespace autoplay {

class LevelStrategy {
public:
    virtual ~LevelStrategy() = default;
    // The level's row of the level table, given when the strategies are made.
    const LevelRow& row() const { return *row_; }
    // The class of the level's layer, as the scene trace names it ("TyreRepair").
    const char* levelClass() const { return row_->levelClass; }
    // The level's tile in level select.
    const char* tilePicture() const { return row_->tilePicture; }
    // Called when the level's listeners are up, before the first plan.
    virtual void start() = 0;
    // Called whenever the player has nothing left to do: plans the next few steps. Once the level
    // is complete, a step calls done() and the tour leaves the level.
    virtual void plan(Player& player) = 0;

    bool isDone() const { return done_; }

protected:
    void done() { done_ = true; }
    void reset() { done_ = false; }

    // The end of a level: within 3 s `finished` says so (the phase-complete burst, the setting
    // button pulsing), and the strategy is done.
    void finishWhen(Player& player, std::function<bool()> finished);

    // One stretch of a drag, towards a point that may move while the finger goes.
    struct Stroke {
        std::function<engine::Vec2()> to;
        float pointsPerFrame;
    };
    // One use of a tool from the panel, as a child makes it. The finger goes down on the icon and
    // stays down: the tool is in the hand. Two frames later `aim` gives the strokes to where the
    // tool works (none: the finger lifts, and `retry` seconds later the level plans again); the
    // finger drags along them and waits, still down, until `took` says the tool has acted, then
    // for what `afterwards` plans; a tool that has not taken after 0.5 s is given up. Then the
    // finger lifts and rests `rest` seconds. Misses count towards the player's failure.
    struct ToolUse {
        std::string name; // for the status line and the failures
        const engine::Node* icon = nullptr;
        std::function<std::vector<Stroke>()> aim;
        std::function<bool()> took;
        std::function<void()> afterwards;
        double retry = 0.5;
        double rest = 0.3;
    };
    static void useTool(Player& player, ToolUse use);

private:
    friend std::vector<std::unique_ptr<LevelStrategy>> makeStrategies();
    const LevelRow* row_ = nullptr;
    bool done_ = false;
};

// Every level of the level table the player can play, in the table's order (level select's).
std::vector<std::unique_ptr<LevelStrategy>> makeStrategies();

} // namespace autoplay

#pragma once
// How the autoplay player plays one level. The tour brings the player into the level (tapping the
// level's tile in level select, waiting for its listeners) and takes it out again (setting button,
// "Yes"); a strategy plays what lies in between.
//
// To add a level: write hosts/common/autoplay_<level>.cpp with a class derived from
// LevelStrategy and a factory function, and add one line for it to kStrategies in
// autoplay_strategy.cpp (a declaration and a table entry). Levels without a strategy are left out of
// the tour; no other strategy changes.
//
//     class WashStrategy : public autoplay::LevelStrategy {
//         const char* levelClass() const override { return "CarWashLevel2"; }
//         const char* tilePicture() const override { return "LS_Level_4.png"; }
//         void start() override { ... }
//         void plan(autoplay::Player& player) override {
//             ...                          // plan a few steps with player.tap(...), dragTo(...)
//             player.then([this] { done(); });   // once the level is complete
//         }
//     };
#include <memory>
#include <vector>

#include "hosts/common/autoplay_player.h"

namespace autoplay {

class LevelStrategy {
public:
    virtual ~LevelStrategy() = default;
    // The class of the level's layer, as the scene trace names it ("TyreRepair").
    virtual const char* levelClass() const = 0;
    // The level's tile in level select.
    virtual const char* tilePicture() const = 0;
    // Called when the level's listeners are up, before the first plan.
    virtual void start() = 0;
    // Called whenever the player has nothing left to do: plans the next few steps. Once the level
    // is complete, a step calls done() and the tour leaves the level.
    virtual void plan(Player& player) = 0;

    bool isDone() const { return done_; }

protected:
    void done() { done_ = true; }
    void reset() { done_ = false; }

private:
    bool done_ = false;
};

// Every level the player can play, in the order the tour visits them.
std::vector<std::unique_ptr<LevelStrategy>> makeStrategies();

} // namespace autoplay

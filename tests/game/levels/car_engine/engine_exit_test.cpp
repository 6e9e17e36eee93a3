// Leaving the level by the back key and "Yes" at any moment: no tool's loop plays on.
#include <functional>

#include "car_engine_fixture.h"

namespace car_engine_test {
namespace {

struct Moment {
    const char* what;
    const char* loop;
    std::vector<int> stepsBefore; // tool steps played first
    int tool;                     // then this tool is picked up...
    bool onTarget;                // ...and brought onto its first target
    double after;                 // seconds later the player leaves
};

class EngineExit : public EngineLevel, public ::testing::WithParamInterface<Moment> {
protected:
    Vec2 firstTarget(int tool) const { return tool == WaterCan ? inLevel(cap) : inLevel(spotsOf(tool)[0]); }
};

TEST_P(EngineExit, BackAndYesSilenceTheLoop) {
    const Moment& m = GetParam();
    for (int tool : m.stepsBefore)
        playToolStep(tool);
    if (m.onTarget)
        carry(m.tool, firstTarget(m.tool));
    else
        down(inLevel(icons[m.tool]));
    game.advance(m.after);
    ASSERT_TRUE(loopPlaying(m.loop));

    game.backKey();
    game.frames(1);
    ASSERT_TRUE(game.answerAlert(-1)); // "Yes"
    game.frames(2);
    EXPECT_TRUE(game.audio().loopingEffects().empty());
    game.advance(4.2);
    EXPECT_EQ(game.findByClass("LevelScreen").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, EngineExit,
    ::testing::Values(
        Moment{"torch in the hand", "gas welding.mp3", {Screwdriver, Hammer}, Torch, false, 0.5},
        Moment{"torch at work", "gas welding.mp3", {Screwdriver, Hammer}, Torch, true, 0.3},
        Moment{"brush between passes", "painting sound.mp3", {Screwdriver, Hammer, Torch}, Brush, true, 0.6},
        Moment{
            "water pouring", "Fuel_Filling.mp3", {Screwdriver, Hammer, Torch, Brush}, WaterCan, true, 0.2}));

} // namespace
} // namespace car_engine_test

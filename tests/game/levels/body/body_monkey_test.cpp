// Thousands of random taps, drags, extra fingers and back keys at any time: the level survives
// them, the autoplay player can still finish it, and no loop plays once it is over.
#include <random>

#include "body_fixture.h"
#include "game/levels/common/level_monkey.h"

namespace body_test {
namespace {

class BodyMonkey : public BodyLevel, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override {
        BodyLevel::SetUp();
        // Drags mostly start at the lit tool, as a child's would.
        monkey.dragFrom([this](std::mt19937& rng) {
            return std::uniform_int_distribution<int>(0, 1)(rng) ? pixels(home(litTool())) : somewhere(rng);
        });
        monkey.answerWith([this](std::mt19937& rng) { answerDialogs(rng); });
    }

    // Anywhere on screen a third of the time, else the setting button, an icon, or where a
    // finger puts a tool onto a target; window pixels.
    Vec2 somewhere(std::mt19937& rng) {
        std::uniform_real_distribution<float> unit(0, 1);
        const float roll = unit(rng);
        if (roll < 0.33f)
            return {unit(rng) * 1024, unit(rng) * 768};
        std::normal_distribution<float> jitter(0, 15);
        const Vec2 nudge{jitter(rng), jitter(rng)};
        if (roll < 0.36f)
            return pixels(centreInLevel(setting) + nudge);
        std::uniform_int_distribution<int> tool(Pump, Towel);
        if (roll < 0.6f)
            return pixels(home(tool(rng)) + nudge);
        const int t = tool(rng);
        const auto targets = targetsOf(t);
        std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
        return pixels(fingerFor(t, targets[pick(rng)]) + nudge);
    }
    int litTool() const {
        for (int i = Pump; i <= Towel; ++i)
            if (icons[i]->opacity() == 255)
                return i;
        return Pump;
    }
    // Mostly "No"; one time in 25 "Yes", and the level is entered again.
    void answerDialogs(std::mt19937& rng) {
        if (game.openAlerts().empty())
            return;
        while (!game.openAlerts().empty())
            game.answerAlert(std::uniform_int_distribution<int>(0, 24)(rng) == 0 ? -1 : -2);
        game.frames(1); // a "Yes" replaces the level at the end of the frame
        if (!game.findByClass("CarRepairLevel3").empty())
            return;
        game.advance(4.5); // out through the loading scene
        EXPECT_FALSE(loopPlaying()) << "a loop outlived the level";
        enterLevel();
    }

    leveltest::LevelMonkey monkey{game, GetParam(), [this](std::mt19937& rng) { return somewhere(rng); }};
};

TEST_P(BodyMonkey, RandomInputLeavesTheLevelPlayableToItsEnd) {
    monkey.run(2000);
    // 6 s: whatever the last touch started ends. The player must reach the polished car.
    bool polished = false;
    leveltest::expectTheBotFinishes(game, monkey, "CarRepairLevel3", 6.0,
                                    [&] { polished = polished || car->tag() == 2; });
    EXPECT_TRUE(polished);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BodyMonkey, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace body_test

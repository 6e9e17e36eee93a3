// Thousands of random taps, drags, extra fingers and back keys at any time: the wash survives them
// and the autoplay player can still wash the car to the end, with no loop left playing.
#include <random>

#include "hosts/common/autoplay.h"
#include "wash_fixture.h"

namespace wash_test {
namespace {

// A seed, and how many steps are played properly before the monkey comes, so that it also gets
// its hands on the later tools.
struct Run {
    std::uint32_t seed;
    int stepsFirst;
};

class WashMonkey : public WashLevel, public ::testing::WithParamInterface<Run> {
protected:
    // Anywhere on screen half the time, else somewhere a player would aim at.
    Vec2 somewhere() {
        std::uniform_real_distribution<float> unit(0, 1);
        if (unit(rng) < 0.5f)
            return level->convertToNodeSpace({unit(rng) * 1024, unit(rng) * 768});
        std::vector<Vec2> aims{centreInLevel(setting), centreInLevel(car)};
        for (int i = 0; i < 6; ++i)
            aims.push_back(home(i));
        for (std::size_t k = 0; k < spots.size(); k += 5)
            aims.push_back(spots[k]->position() - Vec2{0, 150});
        std::uniform_int_distribution<std::size_t> pick(0, aims.size() - 1);
        std::normal_distribution<float> jitter(0, 25);
        return aims[pick(rng)] + Vec2{jitter(rng), jitter(rng)};
    }
    void someFrames(int most) { game.frames(std::uniform_int_distribution<int>(0, most)(rng)); }
    void stayInLevel() {
        while (!game.openAlerts().empty())
            game.answerAlert(-2); // "No"
    }

    void drag(int id, bool cancel) {
        Vec2 at = somewhere();
        if (!game.touchDown(id, pixels(at)))
            return;
        someFrames(3);
        const int moves = std::uniform_int_distribution<int>(1, 16)(rng);
        const Vec2 to = somewhere();
        for (int i = 1; i <= moves; ++i) {
            at = at + (to - at) * (1.0f / static_cast<float>(moves - i + 1));
            game.touchMove(id, pixels(at));
            someFrames(4);
        }
        if (cancel)
            game.touchCancel(id, pixels(at));
        else
            game.touchUp(id, pixels(at));
        someFrames(3);
    }

    void monkey(int actions) {
        std::uniform_int_distribution<int> kind(0, 99);
        for (int i = 0; i < actions; ++i) {
            const int k = kind(rng);
            if (k < 30) {
                const Vec2 p = somewhere();
                game.touchDown(0, pixels(p));
                someFrames(2);
                game.touchUp(0, pixels(p));
            } else if (k < 70) {
                drag(0, k < 35);
            } else if (k < 82) { // a second finger comes and goes during a drag
                const Vec2 p = somewhere();
                game.touchDown(1, pixels(p));
                drag(0, false);
                game.touchUp(1, pixels(p));
            } else if (k < 85) {
                game.backKey();
            } else {
                game.advance(std::uniform_real_distribution<double>(0, 2.5)(rng));
            }
            someFrames(3);
            stayInLevel();
        }
    }

    std::mt19937 rng{GetParam().seed};
};

TEST_P(WashMonkey, RandomInputLeavesTheLevelPlayableToItsEnd) {
    playSteps(GetParam().stepsFirst);
    monkey(2500);
    game.frames(1);
    stayInLevel();
    game.advance(7.0); // a curtain the monkey started has driven out
    stayInLevel();
    ASSERT_EQ(game.findByClass("CarWashLevel2").size(), 1u) << "still in the level";

    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    int frames = 0;
    while (bot.beforeFrame() && frames++ < 60 * 60 * 5)
        game.frames(1);
    EXPECT_FALSE(bot.failed()) << bot.status();
    EXPECT_GE(effectsPlayed("ViewDone.mp3"), 1);
    EXPECT_EQ(game.findByClass("LevelScreen").size(), 1u) << "left through the exit dialog";
    EXPECT_TRUE(game.audio().loopingEffects().empty()) << "no tool's loop plays on";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WashMonkey,
                         ::testing::Values(Run{1, 0}, Run{2, 1}, Run{3, 3}, Run{4, 5}, Run{5, 2}));

} // namespace
} // namespace wash_test

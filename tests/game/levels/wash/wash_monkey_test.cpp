// Thousands of random taps, drags, extra fingers and back keys at any time: the wash survives them
// and the autoplay player can still wash the car to the end, with no loop left playing.
#include <random>

#include "game/levels/common/level_monkey.h"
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
    // Anywhere on screen half the time, else somewhere a player would aim at; window pixels.
    Vec2 somewhere(std::mt19937& rng) const {
        std::uniform_real_distribution<float> unit(0, 1);
        if (unit(rng) < 0.5f)
            return {unit(rng) * 1024, unit(rng) * 768};
        std::vector<Vec2> aims{centreInLevel(setting), centreInLevel(car)};
        for (int i = 0; i < 6; ++i)
            aims.push_back(home(i));
        for (std::size_t k = 0; k < spots.size(); k += 5)
            aims.push_back(spots[k]->position() - Vec2{0, 150});
        std::uniform_int_distribution<std::size_t> pick(0, aims.size() - 1);
        std::normal_distribution<float> jitter(0, 25);
        return pixels(aims[pick(rng)] + Vec2{jitter(rng), jitter(rng)});
    }

    leveltest::LevelMonkey monkey{game, GetParam().seed,
                                  [this](std::mt19937& rng) { return somewhere(rng); }};
};

TEST_P(WashMonkey, RandomInputLeavesTheLevelPlayableToItsEnd) {
    playSteps(GetParam().stepsFirst);
    monkey.run(2500, 16);
    // 7 s: a curtain the monkey started has driven out.
    leveltest::expectTheBotFinishes(game, monkey, "CarWashLevel2", 7.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WashMonkey,
                         ::testing::Values(Run{1, 0}, Run{2, 1}, Run{3, 3}, Run{4, 5}, Run{5, 2}));

} // namespace
} // namespace wash_test

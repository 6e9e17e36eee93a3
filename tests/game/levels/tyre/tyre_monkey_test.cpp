// Thousands of random taps, drags, extra fingers and back keys at any time: the level survives
// them and can still be played to its end.
#include <random>

#include "game/levels/common/level_monkey.h"
#include "tyre_fixture.h"

namespace tyre_test {
namespace {

class TyreMonkey : public TyreLevel, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    // Anywhere on screen half the time, else somewhere a player would aim at; window pixels.
    Vec2 somewhere(std::mt19937& rng) const {
        std::uniform_real_distribution<float> unit(0, 1);
        if (unit(rng) < 0.5f)
            return pixels(level->convertToNodeSpace({unit(rng) * 1024, unit(rng) * 768}));
        std::vector<Vec2> aims{centreInLevel(wheels[0]),
                               centreInLevel(wheels[1]),
                               centreInLevel(setting),
                               {window().midX(), window().midY()}};
        for (const Node* icon : icons)
            aims.push_back(centreInLevel(icon));
        for (int k = 0; k < 2; ++k)
            aims.push_back(fingerUnder(centreInLevel(holes[k])));
        std::uniform_int_distribution<std::size_t> pick(0, aims.size() - 1);
        std::normal_distribution<float> jitter(0, 25);
        return pixels(aims[pick(rng)] + Vec2{jitter(rng), jitter(rng)});
    }

    leveltest::LevelMonkey monkey{game, GetParam(), [this](std::mt19937& rng) { return somewhere(rng); }};
};

TEST_P(TyreMonkey, RandomInputLeavesTheLevelPlayableToItsEnd) {
    monkey.run(3000);
    leveltest::expectTheBotFinishes(game, monkey, "TyreRepair", 4.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TyreMonkey, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
} // namespace tyre_test

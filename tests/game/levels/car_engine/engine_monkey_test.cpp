// Thousands of random taps, drags, extra fingers and back keys across the hub and its popups: the
// level survives them, and the autoplay player still finishes it afterwards.
#include <random>
#include <set>
#include <string>

#include "car_engine_fixture.h"
#include "game/levels/common/level_monkey.h"

namespace car_engine_test {
namespace {

class EngineMonkey : public EngineLevel, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    // Anywhere on screen some of the time, else somewhere a player would aim at: the icons, the
    // parts of the bay, where the tools work, and the loose parts of an open popup.
    Vec2 somewhere(std::mt19937& rng) {
        std::uniform_real_distribution<float> unit(0, 1);
        if (unit(rng) < 0.4f)
            return game.designToWindow({unit(rng) * 1024, unit(rng) * 768});
        std::vector<Vec2> aims{inLevel(setting)};
        for (const Node* icon : icons)
            aims.push_back(inLevel(icon));
        for (const Node* s : screws)
            aims.push_back(fingerFor(Screwdriver, inLevel(s)));
        for (int tool : {Hammer, Torch, Brush})
            for (const Node* s : spotsOf(tool))
                aims.push_back(fingerFor(tool, inLevel(s)));
        aims.push_back(fingerFor(WaterCan, inLevel(cap)));
        for (const auto* parts : {&wires, &cracks, &lights})
            for (const Node* n : *parts)
                aims.push_back(inLevel(n));
        if (const Node* p = popup())
            for (const Node* c : p->children())
                if (c->position().x < 5000)
                    for (int i = 0; i < 3; ++i) // popups get a fair share
                        aims.push_back(inLevel(c));
        for (const Vec2 end :
             {Vec2{385.8f, 458.14f}, {580.73f, 337.12f}, {429.75f, 286.59f}, {692.28f, 463.46f}})
            aims.push_back(end);
        std::uniform_int_distribution<std::size_t> pick(0, aims.size() - 1);
        std::normal_distribution<float> jitter(0, 30);
        return pixels(aims[pick(rng)] + Vec2{jitter(rng), jitter(rng)});
    }

    leveltest::LevelMonkey monkey{game, GetParam(), [this](std::mt19937& rng) { return somewhere(rng); }};
    std::mt19937 rng{GetParam() + 100};

    // Lets the autoplay player move the level on for a while, so that the monkey meets every step
    // and every popup, often in the middle of something.
    void playOnFor(double seconds) {
        AutoplayBot bot = leveltest::botFor(game);
        leveltest::letTheBotFinish(game, bot, seconds, [&] { return step() == 9; });
        // The player's finger lifts wherever it was when the monkey takes over again.
        engine::Director::instance().queueTouch(engine::TouchPhase::Ended, 0, pixels({512, 384}));
        game.frames(1);
    }
};

TEST_P(EngineMonkey, RandomInputLeavesTheLevelPlayableToItsEnd) {
    std::set<std::string> seen;
    for (int round = 0; round < 14 && step() != 9; ++round) {
        monkey.run(220, 14);
        if (const Node* p = popup())
            seen.insert(p->className());
        playOnFor(std::uniform_real_distribution<double>(2.0, 9.0)(rng));
        if (const Node* p = popup())
            seen.insert(p->className());
    }
    EXPECT_GE(seen.size(), 2u) << "the monkey met the popups";
    leveltest::expectTheBotFinishes(game, monkey, "EngineView", 4.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineMonkey, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace car_engine_test

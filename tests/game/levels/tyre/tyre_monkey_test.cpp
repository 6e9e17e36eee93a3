// Thousands of random taps, drags, extra fingers and back keys at any time: the level survives
// them and can still be played to its end.
#include <random>

#include "hosts/common/autoplay.h"
#include "tyre_fixture.h"

namespace tyre_test {
namespace {

class TyreMonkey : public TyreLevel, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    // Anywhere on screen half the time, else somewhere a player would aim at.
    Vec2 somewhere() {
        std::uniform_real_distribution<float> unit(0, 1);
        if (unit(rng) < 0.5f)
            return level->convertToNodeSpace({unit(rng) * 1024, unit(rng) * 768});
        std::vector<Vec2> aims{centreInLevel(wheels[0]),
                               centreInLevel(wheels[1]),
                               centreInLevel(setting),
                               {window().midX(), window().midY()}};
        for (Node* icon : icons)
            aims.push_back(centreInLevel(icon));
        for (int k = 0; k < 2; ++k)
            aims.push_back(fingerUnder(centreInLevel(holes[k])));
        std::uniform_int_distribution<std::size_t> pick(0, aims.size() - 1);
        std::normal_distribution<float> jitter(0, 25);
        return aims[pick(rng)] + Vec2{jitter(rng), jitter(rng)};
    }
    Vec2 px(Vec2 inLevel) const { return pixels(inLevel); }
    void someFrames(int most) { game.frames(std::uniform_int_distribution<int>(0, most)(rng)); }
    void stayInLevel() {
        while (!game.openAlerts().empty())
            game.answerAlert(-2); // "No"
    }

    void drag(int id, bool cancel) {
        Vec2 at = somewhere();
        if (!game.touchDown(id, px(at)))
            return;
        someFrames(3);
        const int moves = std::uniform_int_distribution<int>(1, 12)(rng);
        const Vec2 to = somewhere();
        for (int i = 1; i <= moves; ++i) {
            at = at + (to - at) * (1.0f / static_cast<float>(moves - i + 1));
            game.touchMove(id, px(at));
            someFrames(4);
        }
        if (cancel)
            game.touchCancel(id, px(at));
        else
            game.touchUp(id, px(at));
        someFrames(3);
    }

    void monkey(int actions) {
        std::uniform_int_distribution<int> kind(0, 99);
        for (int i = 0; i < actions; ++i) {
            const int k = kind(rng);
            if (k < 35) {
                const Vec2 p = somewhere();
                game.touchDown(0, px(p));
                someFrames(2);
                game.touchUp(0, px(p));
            } else if (k < 70) {
                drag(0, k < 40);
            } else if (k < 82) { // a second finger comes and goes during a drag
                const Vec2 p = somewhere();
                game.touchDown(1, px(p));
                drag(0, false);
                game.touchUp(1, px(p));
            } else if (k < 85) {
                game.backKey();
            } else {
                game.advance(std::uniform_real_distribution<double>(0, 2.5)(rng));
            }
            someFrames(3);
            stayInLevel();
        }
    }

    std::mt19937 rng{GetParam()};
};

TEST_P(TyreMonkey, RandomInputLeavesTheLevelPlayableToItsEnd) {
    monkey(3000);
    game.frames(1);
    stayInLevel();
    game.advance(4.0);
    stayInLevel();
    ASSERT_EQ(game.findByClass("TyreRepair").size(), 1u) << "still in the level";

    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    int frames = 0;
    while (bot.beforeFrame() && frames++ < 60 * 60 * 5)
        game.frames(1);
    EXPECT_FALSE(bot.failed()) << bot.status();
    EXPECT_GE(effectsPlayed("ViewDone.mp3"), 1);
    EXPECT_EQ(game.findByClass("LevelScreen").size(), 1u) << "left through the exit dialog";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TyreMonkey, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
} // namespace tyre_test

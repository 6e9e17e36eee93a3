// Thousands of random taps, drags, extra fingers and back keys at any time: the level survives
// them, the autoplay player can still finish it, and no loop plays once it is over.
#include <random>

#include "body_fixture.h"
#include "hosts/common/autoplay.h"

namespace body_test {
namespace {

class BodyMonkey : public BodyLevel, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    // Anywhere on screen a third of the time, else the setting button, an icon, or where a
    // finger puts a tool onto a target.
    Vec2 somewhere() {
        std::uniform_real_distribution<float> unit(0, 1);
        const float roll = unit(rng);
        if (roll < 0.33f)
            return level->convertToNodeSpace({unit(rng) * 1024, unit(rng) * 768});
        std::normal_distribution<float> jitter(0, 15);
        const Vec2 nudge{jitter(rng), jitter(rng)};
        if (roll < 0.36f)
            return centreInLevel(setting) + nudge;
        std::uniform_int_distribution<int> tool(Pump, Towel);
        if (roll < 0.6f)
            return home(tool(rng)) + nudge;
        const int t = tool(rng);
        const auto targets = targetsOf(t);
        std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
        return fingerFor(t, targets[pick(rng)]) + nudge;
    }
    Vec2 px(Vec2 inLevel) const { return pixels(inLevel); }
    void someFrames(int most) { game.frames(std::uniform_int_distribution<int>(0, most)(rng)); }
    // The back key's dialog answered at random; "Yes" leaves, and the level is entered again.
    void answerDialogs() {
        while (!game.openAlerts().empty())
            game.answerAlert(std::uniform_int_distribution<int>(0, 24)(rng) == 0 ? -1 : -2);
        if (game.findByClass("CarRepairLevel3").empty()) {
            game.advance(4.5); // out through the loading scene
            EXPECT_FALSE(loopPlaying()) << "a loop outlived the level";
            enterLevel();
        }
    }

    int litTool() const {
        for (int i = Pump; i <= Towel; ++i)
            if (icons[i]->opacity() == 255)
                return i;
        return Pump;
    }

    void drag(int id, bool cancel) {
        // Mostly from the lit tool, as a child would.
        Vec2 at = std::uniform_int_distribution<int>(0, 1)(rng) ? home(litTool()) : somewhere();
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
            if (k < 30) {
                const Vec2 p = somewhere();
                game.touchDown(0, px(p));
                someFrames(2);
                game.touchUp(0, px(p));
            } else if (k < 70) {
                drag(0, k < 36);
            } else if (k < 82) { // a second finger comes and goes during a drag
                const Vec2 p = somewhere();
                game.touchDown(1, px(p));
                drag(0, false);
                game.touchUp(1, px(p));
            } else if (k < 85) {
                game.backKey();
                game.frames(1);
            } else {
                game.advance(std::uniform_real_distribution<double>(0, 3.0)(rng));
            }
            someFrames(3);
            answerDialogs();
        }
    }

    std::mt19937 rng{GetParam()};
};

TEST_P(BodyMonkey, RandomInputLeavesTheLevelPlayableToItsEnd) {
    monkey(2000);
    game.frames(1);
    while (!game.openAlerts().empty())
        game.answerAlert(-2);
    game.advance(6.0); // whatever the last touch started ends
    ASSERT_EQ(game.findByClass("CarRepairLevel3").size(), 1u) << "still in the level";

    // The autoplay player picks the level up where the monkey left it and plays it to its end.
    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    bool polished = false;
    for (int frames = 0; frames < 60 * 60 * 20 && bot.beforeFrame(); ++frames) {
        game.frames(1);
        if (!game.findByClass("CarRepairLevel3").empty())
            polished = polished || car->tag() == 2;
        else if (polished && !game.findByClass("LevelScreen").empty())
            break; // back in level select: the tour may go on to other levels
    }
    EXPECT_TRUE(polished) << bot.status();
    EXPECT_EQ(game.findByClass("LevelScreen").size(), 1u) << "left through the exit dialog: " << bot.status();
    EXPECT_FALSE(loopPlaying()) << "no loop plays after the level";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BodyMonkey, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace body_test

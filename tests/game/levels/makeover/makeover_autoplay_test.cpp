// The autoplay player's makeover: a choice in all eight categories, page flips included, with
// real taps only, then out through the exit dialog.
#include "game/levels/common/level_monkey.h"
#include "makeover_fixture.h"

namespace makeover_test {
namespace {

using MakeoverAutoplay = MakeoverLevel;

TEST_F(MakeoverAutoplay, ChoosesInEveryCategoryFinishesAndLeaves) {
    AutoplayBot bot = leveltest::botFor(*game);
    leveltest::letTheBotFinish(*game, bot, 2 * 60);
    EXPECT_FALSE(bot.failed()) << bot.status();
    EXPECT_EQ(sparklesPlayed(), 8) << "one choice a category";
    EXPECT_GE(effectsPlayed("TapButton.mp3"), 5 + 1) << "five page flips and the setting button";
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1);
    EXPECT_EQ(game->findByClass("LevelScreen").size(), 1u) << "left through the exit dialog";
}

} // namespace
} // namespace makeover_test

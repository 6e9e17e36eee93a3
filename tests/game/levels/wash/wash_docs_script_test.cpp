// The script that takes the car wash pictures of docs/playing.md still washes the car to the end.
#include <gtest/gtest.h>

#include "game/levels/common/docs_script.h"
#include "hosts/headless/headless_game.h"

namespace {

TEST(WashDocsScript, PlaysFromTheTitleToTheEndOfTheWash) {
    headless::HeadlessGame game;
    ASSERT_NO_FATAL_FAILURE(leveltest::playDocsScript(game, "car_wash.sim"));
    EXPECT_TRUE(game.events("error").empty());
    ASSERT_EQ(game.findByClass("CarWashLevel2").size(), 1u);
    EXPECT_EQ(game.findByPicture("PhaseCompleteParticle.plist").size(), 1u) << "the car is washed";
    EXPECT_TRUE(game.audio().loopingEffects().empty());
}

} // namespace

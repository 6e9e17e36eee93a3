// The script that takes the pictures of docs/playing.md still plays the level to its end.
#include <gtest/gtest.h>

#include "game/levels/common/docs_script.h"
#include "hosts/headless/headless_game.h"

namespace {

TEST(MakeoverTour, TheDocsScriptPlaysFromTheTitleToTheEndOfTheLevel) {
    headless::HeadlessGame game;
    ASSERT_NO_FATAL_FAILURE(leveltest::playDocsScript(game, "makeover.sim"));
    EXPECT_TRUE(game.events("error").empty());
    ASSERT_EQ(game.findByClass("Car_Makeover").size(), 1u);
    EXPECT_EQ(game.findByPicture("PhaseCompleteParticle.plist").size(), 1u) << "every category chosen";
    EXPECT_EQ(game.findByPicture("CV_UseItem_3_5.png").size(), 1u) << "the blue car";
}

} // namespace

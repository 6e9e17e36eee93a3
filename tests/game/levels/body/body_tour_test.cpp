// The script that takes the pictures of docs/playing.md still plays the level to its end.
#include <gtest/gtest.h>

#include "engine/node/node.h"
#include "game/levels/common/docs_script.h"
#include "hosts/headless/headless_game.h"

namespace {

TEST(BodyTour, TheDocsScriptPlaysFromTheTitleToTheEndOfTheLevel) {
    headless::HeadlessGame game;
    ASSERT_NO_FATAL_FAILURE(leveltest::playDocsScript(game, "body_repair.sim"));
    EXPECT_TRUE(game.events("error").empty());
    ASSERT_EQ(game.findByClass("CarRepairLevel3").size(), 1u);
    const auto car = game.findByPicture("CW_Car.png");
    ASSERT_EQ(car.size(), 1u);
    EXPECT_EQ(car[0]->tag(), 2) << "polished: the level is done";
    EXPECT_EQ(game.findByPicture("PhaseCompleteParticle.plist").size(), 1u);
}

} // namespace

// The script that takes the pictures of docs/playing.md still plays the level to its end.
#include <gtest/gtest.h>

#include "engine/node/node.h"
#include "game/levels/common/docs_script.h"
#include "hosts/headless/headless_game.h"

namespace {

TEST(TyreTour, TheDocsScriptPlaysFromTheTitleToTheEndOfTheLevel) {
    headless::HeadlessGame game;
    ASSERT_NO_FATAL_FAILURE(leveltest::playDocsScript(game, "tyre_repair.sim"));
    EXPECT_TRUE(game.events("error").empty());
    const auto levels = game.findByClass("TyreRepair");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->tag(), 2) << "both wheels mended: the level is done";
    EXPECT_EQ(game.findByPicture("PhaseCompleteParticle.plist").size(), 1u);
}

} // namespace

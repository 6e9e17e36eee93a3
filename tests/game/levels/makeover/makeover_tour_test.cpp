// The script that takes the pictures of docs/playing.md still plays the level to its end.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "hosts/headless/headless_game.h"
#include "hosts/headless/script_runner.h"

namespace {

TEST(MakeoverTour, TheDocsScriptPlaysFromTheTitleToTheEndOfTheLevel) {
    std::ifstream file(GLIMMOTO_SOURCE_DIR "/docs/images/makeover.sim");
    ASSERT_TRUE(file.good());
    // The same touches, without writing pictures into the source tree.
    std::stringstream script;
    for (std::string line; std::getline(file, line);)
        if (line.rfind("screenshot", 0) != 0)
            script << line << '\n';

    headless::HeadlessGame game;
    headless::ScriptRunner runner(game);
    runner.run(script);
    EXPECT_TRUE(game.events("error").empty());
    ASSERT_EQ(game.findByClass("Car_Makeover").size(), 1u);
    EXPECT_EQ(game.findByPicture("PhaseCompleteParticle.plist").size(), 1u) << "every category chosen";
    EXPECT_EQ(game.findByPicture("CV_UseItem_3_5.png").size(), 1u) << "the blue car";
}

} // namespace

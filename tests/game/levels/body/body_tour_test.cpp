// The script that takes the pictures of docs/playing.md still plays the level to its end.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "engine/node/node.h"
#include "hosts/headless/headless_game.h"
#include "hosts/headless/script_runner.h"

namespace {

TEST(BodyTour, TheDocsScriptPlaysFromTheTitleToTheEndOfTheLevel) {
    std::ifstream file(GLIMMOTO_SOURCE_DIR "/docs/images/body_repair.sim");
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
    ASSERT_EQ(game.findByClass("CarRepairLevel3").size(), 1u);
    const auto car = game.findByPicture("CW_Car.png");
    ASSERT_EQ(car.size(), 1u);
    EXPECT_EQ(car[0]->tag(), 2) << "polished: the level is done";
    EXPECT_EQ(game.findByPicture("PhaseCompleteParticle.plist").size(), 1u);
}

} // namespace

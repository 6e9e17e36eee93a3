// The body tile of level select leads into this level through the loading scene.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "engine/director/director.h"
#include "hosts/headless/headless_game.h"
#include "menus/level_screen.h"

namespace {

std::string runningLevel(const headless::HeadlessGame& game) {
    engine::Scene* scene = game.scene();
    return scene && !scene->children().empty() ? scene->children().front()->className() : "";
}

TEST(BodyRouting, BodyTileStartsTheLevelThroughTheLoadingScene) {
    headless::HeadlessGame game;
    ASSERT_TRUE(game.launch());
    whichLevel = 1; // level select opens centred on the level played last: the body tile
    engine::Director::instance().replaceScene(LevelScreen::createScene());
    game.advance(2.5);
    ASSERT_EQ(runningLevel(game), "LevelScreen");

    ASSERT_TRUE(game.tap(game.designToWindow({512, 384})));
    game.advance(0.5);
    EXPECT_EQ(runningLevel(game), "LoadingScreen");
    game.advance(4.1);
    EXPECT_EQ(runningLevel(game), "CarRepairLevel3");
    EXPECT_EQ(whichLevel, 1);
}

} // namespace

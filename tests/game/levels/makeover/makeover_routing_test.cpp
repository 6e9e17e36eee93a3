// The way in from level select's last tile and the way out to level select.
#include "app/globals.h"
#include "makeover_fixture.h"
#include "toolkit/loading_screen.h"

namespace makeover_test {
namespace {

TEST(MakeoverRouting, LastTileOfLevelSelectLeadsIntoTheLevelThroughTheLoadingScene) {
    headless::HeadlessGame game;
    ASSERT_TRUE(game.launch());
    game.advance(0.1);
    whichLevel = 4; // level select opens on the level played last
    engine::Director::instance().replaceScene(LoadingScreen::createScene(10, true));
    game.advance(4.3);
    ASSERT_EQ(game.findByClass("LevelScreen").size(), 1u);
    ASSERT_TRUE(game.tap(game.designToWindow({512, 384})));
    game.advance(0.5);
    auto loading = game.findByClass("LoadingScreen");
    ASSERT_EQ(loading.size(), 1u);
    EXPECT_EQ(static_cast<LoadingScreen*>(loading[0])->sceneNumber, 5);
    game.advance(4.1);
    EXPECT_EQ(game.findByClass("Car_Makeover").size(), 1u);
    EXPECT_EQ(whichLevel, 4);
}

} // namespace
} // namespace makeover_test

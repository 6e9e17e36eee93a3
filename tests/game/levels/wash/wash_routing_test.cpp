// The way into the car wash and out again, as a player goes: level select's wash tile, the loading
// scene, the level, its exit dialog, and level select with the wash tile still in the middle.
#include "game/menus/menus_fixture.h"

namespace {

using WashRouting = menutest::LaunchedGame;

TEST_F(WashRouting, WashTileStartsTheLevelThroughTheLoadingScene) {
    game.advance(2.1);
    game.tap(picture("MS_play-button.png"));
    game.advance(0.6);
    ASSERT_EQ(sceneName(), "LevelScreen");
    // Three drags to the left bring the fourth tile to the middle.
    for (int i = 0; i < 3; ++i) {
        down(0, {800, 384});
        for (float x : {700.0f, 600.0f, 500.0f, 390.0f}) {
            move(0, {x, 384});
            game.frames(1);
        }
        up(0, {390, 384});
        game.advance(0.5);
    }
    ASSERT_NE(picture("LS_Level_4.png"), nullptr);
    EXPECT_NEAR(centreOf(picture("LS_Level_4.png")).x, 512, 1);
    tapAt({512, 384});
    game.advance(0.45);
    ASSERT_EQ(sceneName(), "LoadingScreen");
    EXPECT_EQ(whichLevel, 3);
    game.advance(3.9);
    EXPECT_EQ(sceneName(), "LoadingScreen") << "the loading picture stays for 4 s";
    game.advance(0.2);
    ASSERT_EQ(sceneName(), "CarWashLevel2");
    EXPECT_EQ(where("analytics", "event", "CarWashLevel2").size(), 1u);

    game.advance(2.1);
    game.tap(picture("setting_Menu.png"));
    game.advance(0.5);
    ASSERT_EQ(game.openAlerts().size(), 1u);
    game.answerAlert(-1); // "Yes"
    game.advance(4.2);
    ASSERT_EQ(sceneName(), "LevelScreen");
    EXPECT_NEAR(centreOf(picture("LS_Level_4.png")).x, 512, 1) << "the level played last stays centred";
}

} // namespace

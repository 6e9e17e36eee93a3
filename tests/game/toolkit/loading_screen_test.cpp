/*
 * Runs the loading scene in a headless game and checks when it leaves, where it goes and whether
 * it shows an interstitial on the way. A test reaches the scene either by tapping through the
 * title and level select, or directly through enter() with a scene number and a flag. It then
 * advances game time and reads the result from the running scene, the trace and the globals. Since
 * the trace accumulates, tests that count events after an earlier visit clear it first.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "game/menus/menus_fixture.h"
#include "toolkit/level_table.h"
#include "toolkit/loading_screen.h"

namespace {

class LoadingScreenTest : public menutest::LaunchedGame {
protected:
    // Title screen → level select → the centred tile, as a player gets there.
    void chooseFirstLevel() {
        // The waits let each screen get ready before its tap and let the scene change finish after
        // it. An ASSERT that fails here returns from this helper only, so the calling test still
        // runs on.
        game.advance(2.1);
        game.tap(picture("MS_play-button.png"));
        game.advance(0.6);
        ASSERT_EQ(sceneName(), "LevelScreen");
        game.advance(0.2);
        tapAt({512, 384});
        game.advance(0.45);
        ASSERT_EQ(sceneName(), "LoadingScreen");
    }
    // Caching is left out because it can happen without the loading scene asking for an ad;
    // whatever else the trace holds about "gameover" counts, not just a show.
    std::vector<headless::TraceEvent> interstitialQueries() const {
        std::vector<headless::TraceEvent> out;
        for (const auto& e : game.events("ad"))
            if (e.str("name") == "gameover" && e.str("op") != "cache")
                out.push_back(e);
        return out;
    }
};

TEST_F(LoadingScreenTest, ShowsItsPictureFourSecondsWithOneInterstitialAtOneSecond) {
    // The ad has to be loaded beforehand, so that there is one to show when the scene reaches its
    // first second.
    game.ads().load("gameover");
    chooseFirstLevel();
    const double shown = game.events("scene").back().t();
    ASSERT_NE(picture("LoadingBG.png"), nullptr);
    // Under the layer's 0.8 scale, 1.25 comes out as 0.8 × 1.25 = 1.
    EXPECT_FLOAT_EQ(picture("LoadingBG.png")->scaleX(), 1.25f); // fills the width under the 0.8 layer
    ASSERT_NE(picture("LoadingIcon.png"), nullptr);
    EXPECT_EQ(picture("LoadingIcon.png")->position(), engine::Vec2(512, 384));
    EXPECT_EQ(picture("LoadingBG.png")->position(), engine::Vec2(512, 384));
    auto* loading = top<LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->sceneNumber, 1);

    // 4.2 s passes both moments under test, the ad at 1 s and the scene change at 4 s, so one
    // advance gives the trace for both.
    game.advance(4.2);
    const auto shows = where("ad", "op", "show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].str("name"), "gameover");
    EXPECT_NEAR(shows[0].t() - shown, 1.0, 0.05);
    // The flag is down again once the ad has been shown.
    EXPECT_FALSE(isComeFromLevel);

    const auto changes = game.events("scene");
    ASSERT_GE(changes.size(), 1u);
    EXPECT_EQ(changes.back().str("name"), "TyreRepair");
    EXPECT_NEAR(changes.back().t() - shown, 4.0, 0.05);
}

TEST_F(LoadingScreenTest, RoutesOnTheTwoHundredFortiethFrameAfterItTakesOver) {
    // The 1.0 s step starts inside the 3.0 s call and still counts from that frame's time.
    enter(LoadingScreen::createScene(10, true));
    // enter() has already run the frame that swaps the scene in, so counting starts after it: 239
    // further frames stay here, the 240th leaves, and 240 frames of 1/60 s make 4.0 s.
    const auto shownIn = engine::Director::instance().frameCount();
    const double shown = game.events("scene").back().t();
    game.frames(239);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    game.frames(1);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_EQ(engine::Director::instance().frameCount() - shownIn, 240u);
    EXPECT_DOUBLE_EQ(game.events("scene").back().t() - shown, 4.0);
}

TEST_F(LoadingScreenTest, NoInterstitialUnlessLevelSelectWasShownSinceTheLast) {
    game.ads().load("gameover");
    chooseFirstLevel();
    game.advance(4.2);
    // Drops the first visit's interstitial, which would otherwise be counted against the second.
    game.clearTrace();

    // The next button's road: a fresh copy of the level, no ad this time.
    enter(LoadingScreen::createScene(1, true));
    game.advance(4.2);
    EXPECT_TRUE(interstitialQueries().empty());
    EXPECT_EQ(scenes().back(), "TyreRepair");
}

TEST_F(LoadingScreenTest, LevelSelectWithEitherFlag) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        game.clearTrace();
        enter(LoadingScreen::createScene(10, flag));
        // 3.9 s and then 0.2 s more bracket the change at 4.0 s.
        game.advance(3.9);
        EXPECT_EQ(sceneName(), "LoadingScreen");
        game.advance(0.2);
        EXPECT_EQ(sceneName(), "LevelScreen");
        EXPECT_EQ(scenes(), (std::vector<std::string>{"LoadingScreen", "LevelScreen"}));
    }
}

TEST_F(LoadingScreenTest, RoutesTheTitleScreen) {
    enter(LoadingScreen::createScene(0, true));
    game.advance(4.1);
    EXPECT_EQ(sceneName(), "MainScreen");
}

// A row whose class, event or area is mistyped still builds: the level would log no event, or the
// wrong one, and load its pictures late. Every row leads to its own level, which knows itself.
TEST_F(LoadingScreenTest, EveryLevelRowLeadsToItsLevelWhichLogsTheRowsEvent) {
    // Pins the number of rows too, since the loop below would pass on an empty table.
    ASSERT_EQ(levelTable().size(), 5u);
    for (const LevelRow& row : levelTable()) {
        SCOPED_TRACE(row.levelClass);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(GLIMMOTO_TEST_ASSETS) /
                                                     preloadList(row.area)));
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::path(GLIMMOTO_TEST_ASSETS) / row.tilePicture));
        // Clearing for each row leaves one level's analytics in the trace, so exactly one event
        // can be demanded below.
        game.clearTrace();
        enter(LoadingScreen::createScene(sceneNumberOf(row), true));
        game.advance(4.1);
        EXPECT_EQ(sceneName(), row.levelClass);
        EXPECT_EQ(whichLevel, row.index);
        const auto events = game.events("analytics");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].str("event"), row.event);
        // The parameters are compared as raw text, so key order and spacing count as well as the
        // values.
        EXPECT_EQ(events[0].raw("params"),
                  std::string("{\"item_id\":\"") + row.itemId + "\",\"item_name\":\"" + row.event + "\"}");
    }
}

TEST_F(LoadingScreenTest, NumberWithoutATargetStaysAndSaysSo) {
    for (int number : {-1, 6, 11}) {
        SCOPED_TRACE(number);
        game.clearTrace();
        enter(LoadingScreen::createScene(number, true));
        // 5.0 s is well past the 4 s at which a valid number would have led on, and the one scene
        // event left is the loading scene's own.
        game.advance(5.0);
        EXPECT_EQ(sceneName(), "LoadingScreen");
        EXPECT_EQ(scenes().size(), 1u);
        EXPECT_EQ(
            where("log", "text", "LoadingScreen: scene number " + std::to_string(number) + " leads nowhere")
                .size(),
            1u);
    }
}

TEST_F(LoadingScreenTest, BackKeyHeldOrTappedDuringLoadingDoesNothing) {
    game.clearTrace();
    enter(LoadingScreen::createScene(10, true));
    // The waits add up to 4.1 s, so the scene should change on time despite the key and the tap.
    game.advance(0.5);
    engine::Director::instance().queueKey(engine::KeyCode::Back, true); // held down...
    game.advance(1.0);
    game.backKey();
    game.advance(1.0);
    engine::Director::instance().queueKey(engine::KeyCode::Back, false); // ...and let go
    tapAt({512, 384});
    game.advance(1.6);
    EXPECT_TRUE(game.openAlerts().empty());
    EXPECT_EQ(scenes(), (std::vector<std::string>{"LoadingScreen", "LevelScreen"}));
    // One more second shows that no key press held back during loading acts on level select
    // afterwards.
    game.advance(1.0);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

} // namespace

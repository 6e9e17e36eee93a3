/*
 * Drives level select with simulated fingers and keys, and judges it by the current scene, the
 * places of the tiles and their strip, the recorded events and the global whichLevel. Most tests
 * enter through one of two helpers, from the title or back from a level, and both clear the trace
 * at the end so that later checks see only what the test itself caused. A chosen tile or the home
 * button changes the scene after a delay of 0.4 s, so many checks sit just before and just after
 * that moment. The rest covers drags, the snap on release, and input that must be ignored.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "game/menus/menus_fixture.h"
#include "menus/level_screen.h"
#include "toolkit/loading_screen.h"

namespace {

// The middle of the 1024 x 768 window in world space. It is both where a centred tile stands and
// where the finger goes to choose it.
constexpr engine::Vec2 kCentre{512, 384};

class LevelScreenTest : public menutest::LaunchedGame {
protected:
    // Level select as the game reaches it: the title's play button, or a level's way out.
    void fromTitle() {
        game.advance(2.1);
        game.tap(picture("MS_play-button.png"));
        game.advance(0.6);
        ASSERT_EQ(sceneName(), "LevelScreen");
        game.advance(0.2);
        // Last on purpose: it drops the title's own scene change, so that scenes() later lists
        // only what follows.
        game.clearTrace();
    }
    void backFromLevel(int level) {
        // Must be set before the screen is built, because level select opens on the tile of this
        // level.
        whichLevel = level;
        enter(LoadingScreen::createScene(10, true));
        // Outlasts the 4 s of the loading scene.
        game.advance(4.3);
        ASSERT_EQ(sceneName(), "LevelScreen");
        game.clearTrace();
    }
    // Indexes start at 0 as in whichLevel, the picture names at 1: tile(2) is LS_Level_3.png.
    engine::Node* tile(int index) const { return picture("LS_Level_" + std::to_string(index + 1) + ".png"); }
    engine::Node* strip() const { return tile(0)->parent(); }
    engine::Node* home() const { return picture("home.png"); }
    // The index of the tile standing full size at the centre, or -1.
    int centredTile() const {
        for (int i = 0; i < 5; ++i) {
            // Position alone is not enough, since tiles shrink away from the centre (0.744 at half
            // a window). Asking for full size too rules out a strip that has not quite settled.
            if (std::abs(centreOf(tile(i)).x - kCentre.x) < 1 && tile(i)->scaleX() > 0.999f)
                return i;
        }
        return -1;
    }
    // A finger put down, moved through the points (design points, world space) and lifted.
    void stroke(std::initializer_list<engine::Vec2> points) {
        // Needs at least one point; with exactly one it is a plain tap. Each point gets a frame of
        // its own, so the layer sees every movement separately, and the finger lifts at the last
        // one.
        auto it = points.begin();
        down(0, *it);
        game.frames(1);
        engine::Vec2 last = *it;
        for (++it; it != points.end(); ++it) {
            move(0, *it);
            game.frames(1);
            last = *it;
        }
        up(0, last);
        game.frames(1);
    }
    bool loadingAsked() {
        // Longer than the 0.4 s between choosing a tile and leaving, so a false result means that
        // no level was chosen. The clock has moved on by half a second either way.
        game.advance(0.5);
        return sceneName() == "LoadingScreen";
    }
};

TEST_F(LevelScreenTest, FromTheTitleTheFirstTileIsCentredAndTheVisitCounts) {
    // Repeats the steps of fromTitle() instead of calling it, because that helper clears the trace
    // and the visit's analytics event with it.
    game.advance(2.1);
    game.tap(picture("MS_play-button.png"));
    game.advance(0.6);
    ASSERT_EQ(sceneName(), "LevelScreen");
    const auto events = where("analytics", "event", "LevelScreen");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].raw("params"), "{\"item_id\":\"LId6\",\"item_name\":\"LevelScreen\"}");
    EXPECT_TRUE(isComeFromLevel);
    EXPECT_EQ(centredTile(), 0);
    EXPECT_NEAR(tile(1)->scaleX(), 0.744f, 1e-4); // half a window away
    EXPECT_EQ(home()->position(), engine::Vec2(-60, 708));
    EXPECT_FLOAT_EQ(picture("LS_BG.png")->scaleX(), 1.27f);

    // The five pictures, in level order, half a window apart on the strip the layer carries.
    ASSERT_EQ(strip()->parent(), top<LevelScreen>());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tile(i)->parent(), strip());
        // Tile i is at 512 * (i + 1), so a strip at x = -512 * i brings it to the centre: tile 2
        // is at 1536, and 1536 - 1024 = 512.
        EXPECT_EQ(tile(i)->position(), engine::Vec2(512.0f * static_cast<float>(i + 1), 384));
        EXPECT_EQ(tile(i)->localZOrder(), 0);
    }
}

TEST_F(LevelScreenTest, StartsCentredOnTheLevelPlayedLast) {
    for (int level : {0, 2, 4}) {
        SCOPED_TRACE(level);
        backFromLevel(level);
        EXPECT_EQ(centredTile(), level);
    }
}

TEST_F(LevelScreenTest, TapOnTheCentredTileStartsItsLevelThroughTheLoadingScene) {
    backFromLevel(2);
    // Gives the loading scene an interstitial to show, which the last check of this test counts.
    game.ads().load("gameover");
    tapAt(kCentre);
    EXPECT_EQ(effects("TapItem.mp3"), 1);
    EXPECT_EQ(countPicture("ToolCompleteParticle.plist"), 1);
    EXPECT_EQ(whichLevel, 2);
    EXPECT_EQ(home()->opacity(), 254);

    game.advance(0.3);
    EXPECT_EQ(sceneName(), "LevelScreen");
    game.advance(0.15);
    auto* loading = top<LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    // Scene numbers run one ahead of level indexes: level 2 is scene 3.
    EXPECT_EQ(loading->sceneNumber, 3);
    EXPECT_TRUE(loading->secondFlag);
    game.advance(1.0);
    EXPECT_EQ(where("ad", "op", "show").size(), 1u); // level select was seen: one interstitial
}

TEST_F(LevelScreenTest, TheChosenTileLeavesExactlyPointFourSecondsAfterTheFingerLifts) {
    fromTitle();
    down(0, kCentre);
    game.frames(1);
    up(0, kCentre);
    game.frames(1); // the lift is handled in this frame; its 0.4 s count from here
    const double lifted = now();
    // 23 frames of 1/60 s make 0.383 s, still too early; the 24th makes exactly 0.4 s.
    game.frames(23);
    EXPECT_EQ(sceneName(), "LevelScreen");
    game.frames(1);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_NEAR(game.events("scene").back().t() - lifted, 0.4, 1e-6); // the trace keeps microseconds
}

TEST_F(LevelScreenTest, AfterATileIsChosenHomeAndBackNoLongerReact) {
    fromTitle();
    tapAt(kCentre);
    // Both inputs fall within the 0.4 s before the scene changes, while the home button is still
    // there to be hit.
    game.tap(home());
    game.backKey();
    game.advance(0.45);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    // The whole list is compared, so a detour through MainScreen would fail even if the loading
    // scene came in the end.
    EXPECT_EQ(scenes(), std::vector<std::string>{"LoadingScreen"});
    EXPECT_EQ(effects("TapButton.mp3"), 0);
}

TEST_F(LevelScreenTest, TwoFingersOnTheCentredTileStartOneLevel) {
    fromTitle();
    down(0, kCentre);
    down(1, kCentre + engine::Vec2{5, 5});
    game.frames(1);
    // Both lifts come without a frame between them, so the second finger is let go before the
    // first one's choice has led anywhere.
    up(0, kCentre);
    up(1, kCentre + engine::Vec2{5, 5});
    game.advance(0.5);
    EXPECT_EQ(effects("TapItem.mp3"), 1);
    EXPECT_EQ(scenes(), std::vector<std::string>{"LoadingScreen"});
}

struct StrokeCase {
    const char* name;
    float reach; // how far the finger strays before coming back to where it started
    bool starts;
};

// Measured in the layer's own points; vertical strokes keep the wide layout's 0.8 out of it.
TEST_F(LevelScreenTest, AFingerThatMovedTwentyPointsNeverStartsALevel) {
    // 19 still counts as a tap and 20 does not, so the limit itself is already a drag.
    const StrokeCase cases[] = {
        {"still", 0, true},
        {"a wobble", 19, true},
        {"a drag of 20", 20, false},
        {"a long drag", 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backFromLevel(1);
        // The finger ends where it began, so what decides is the farthest it strayed, not the
        // distance between touch and lift.
        stroke({kCentre, kCentre + engine::Vec2{0, c.reach}, kCentre});
        EXPECT_EQ(loadingAsked(), c.starts);
    }
}

TEST_F(LevelScreenTest, DragAcrossAndBackOntoTheCentredTileDoesNotStartIt) {
    backFromLevel(1);
    // Tile 1 is back under the finger at the lift. The drag of 80 must still rule out a choice.
    stroke({kCentre, kCentre + engine::Vec2{-40, 0}, kCentre + engine::Vec2{-80, 0}, kCentre});
    EXPECT_FALSE(loadingAsked());
    EXPECT_EQ(centredTile(), 1);
}

TEST_F(LevelScreenTest, TapOnAnOffCentreTileDoesNothing) {
    backFromLevel(2);
    // A tap on a neighbour must not even scroll the strip towards it, so its position is compared
    // exactly.
    const engine::Vec2 strip0 = strip()->position();
    for (int neighbour : {1, 3}) {
        tapAt(centreOf(tile(neighbour)));
        EXPECT_FALSE(loadingAsked());
    }
    EXPECT_EQ(strip()->position(), strip0);
    EXPECT_EQ(effects("TapItem.mp3"), 0);
    EXPECT_EQ(whichLevel, 2);
}

struct SnapCase {
    const char* name;
    int from;
    float fingerDx; // window points; the layer sees 1.25 times as much
    int snapsTo;
};

TEST_F(LevelScreenTest, ReleaseSnapsToTheNearestTileOrTheFirstWhenNoneIsNear) {
    // From tile 0, -200 moves the strip by -250, nearer to 0 than to -512, and it returns; -300
    // makes -375, nearer to -512, so tile 1 wins. From tile 4, -600 takes it from -2048 to -2798,
    // and the last tile is still near enough. At -3500 it stands at -4375, too far from every
    // tile, and falls back to the first, not the last.
    const SnapCase cases[] = {
        {"a little left", 0, -200, 0},      {"most of a tile left", 0, -300, 1},
        {"past the last tile", 4, -600, 4}, {"past the first tile", 0, 700, 0},
        {"out of reach left", 0, -3500, 0}, {"out of reach right", 2, 2000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backFromLevel(c.from);
        const engine::Vec2 from{300, 200};
        stroke({from, from + engine::Vec2{c.fingerDx * 0.5f, 0}, from + engine::Vec2{c.fingerDx, 0}});
        // Enough for the snap to finish.
        game.advance(0.3);
        EXPECT_NEAR(strip()->position().x, -512.0f * static_cast<float>(c.snapsTo), 0.01);
        EXPECT_EQ(centredTile(), c.snapsTo);
        EXPECT_NE(sceneName(), "LoadingScreen");
    }
}

TEST_F(LevelScreenTest, TouchWhileTheStripSnapsNeitherDragsNorTaps) {
    backFromLevel(0);
    // 200 window points to the left are 250 for the layer, less than half the way to tile 1, so
    // the strip heads back to tile 0.
    stroke({{300, 200}, {200, 200}, {100, 200}});
    // Still snapping back: a tap on the centre is not a choice and a drag does not move the strip.
    stroke({kCentre, kCentre + engine::Vec2{-60, 0}});
    game.advance(0.5);
    EXPECT_NE(sceneName(), "LoadingScreen");
    EXPECT_EQ(centredTile(), 0);
}

TEST_F(LevelScreenTest, HomeButtonAndBackKeyReturnToTheTitle) {
    fromTitle();
    game.tap(home());
    EXPECT_EQ(effects("TapButton.mp3"), 1);
    // The home button waits 0.4 s like a chosen tile: nothing at 0.3 s, the title at 0.45 s. The
    // back key below needs a single frame.
    game.advance(0.3);
    EXPECT_EQ(sceneName(), "LevelScreen");
    game.advance(0.15);
    EXPECT_EQ(sceneName(), "MainScreen");

    backFromLevel(3);
    game.backKey();
    game.frames(1);
    EXPECT_EQ(scenes(), std::vector<std::string>{"MainScreen"}); // at once, no loading scene
    // The title resets the level that backFromLevel(3) had set.
    EXPECT_EQ(whichLevel, 0);
}

TEST_F(LevelScreenTest, TouchesOutsideTheWindowOnlySnapTheStripBack) {
    fromTitle();
    // Left of the window, above it, and far outside in both directions. None may choose a tile or
    // leave the strip off centre.
    for (engine::Vec2 p : {engine::Vec2{-500, 384}, engine::Vec2{512, 5000}, engine::Vec2{1e7f, -1e7f}})
        tapAt(p);
    game.advance(0.5);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_EQ(centredTile(), 0);
}

} // namespace

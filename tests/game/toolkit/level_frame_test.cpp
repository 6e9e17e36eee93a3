/*
 * Checks the frame around a level, using a probe level that counts the touches and keys reaching
 * it. The tests open the level with a set of values, let its two-second start pass, then tap the
 * setting and next buttons or the play area and compare the counters, the trace and the dialogs.
 * Timing matters throughout: a button or the back key locks touches for a while, and the lock
 * shows as an opacity of 254 on the setting button. The fixture's level pointer belongs to the
 * running scene and is good only until that scene is replaced.
 */
#include <gtest/gtest.h>

#include "game/menus/menus_fixture.h"
#include "game/toolkit/probe_level.h"
#include "toolkit/level_frame.h"
#include "toolkit/loading_screen.h"
#include "toolkit/setting_panel.h"

namespace {

class LevelFrameTest : public menutest::LaunchedGame {
protected:
    ProbeLevel* open(const LevelFrame::Values& values = ProbeLevel::tyreLike()) {
        // Cleared before the scene is entered, so that the events of the level's creation stay in
        // the trace and start from zero for each level opened.
        game.clearTrace();
        enter(ProbeLevel::createScene(values));
        level = top<ProbeLevel>();
        return level;
    }
    // Opens the level and waits for its listeners.
    ProbeLevel* openAndWait(const LevelFrame::Values& values = ProbeLevel::tyreLike()) {
        // The trace is not cleared after the wait, so counts made later include anything recorded
        // during creation and the start.
        open(values);
        game.advance(2.1);
        return level;
    }
    engine::Node* setting() const { return picture("setting_Menu.png"); }
    engine::Node* next() const { return picture("setting_next.png"); }
    // A point of the play area clear of both buttons.
    void tapPlayArea() { tapAt({512, 300}); }

    // Not owned: it is set by open() and dangles once another scene takes over.
    ProbeLevel* level = nullptr;
};

// A variant of the right-hand layout without the black veil, whose next button is parked far
// outside the window and leads to level select.
LevelFrame::Values makeoverLike() {
    LevelFrame::Values s = ProbeLevel::bodyLike();
    s.itemId = "LId5";
    s.level = 4;
    s.blackBg = false;
    s.nextParked = true;
    s.nextGoesToLevelSelect = true;
    return s;
}

struct LayoutCase {
    const char* name;
    LevelFrame::Values values;
    engine::Vec2 setting;
    engine::Vec2 next;
};

// The wide layout is always on: the layer shrinks to 0.8 across and the buttons move out by 130.
TEST_F(LevelFrameTest, LaysOutTheFrameFromTheLevelsValues) {
    const LayoutCase cases[] = {
        {"setting on the left", ProbeLevel::tyreLike(), {-60, 708}, {1094, 718}},
        {"setting on the right", ProbeLevel::bodyLike(), {1084, 708}, {1094, 618}},
        {"parked next button", makeoverLike(), {1084, 708}, {100000, 100000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover from another level. For a level whose number is not 3, the check below fails
        // unless the frame writes the number itself.
        whichLevel = 3;
        ASSERT_NE(open(c.values), nullptr);
        EXPECT_EQ(whichLevel, c.values.level);
        EXPECT_FLOAT_EQ(level->scaleX(), 0.8f);
        EXPECT_FLOAT_EQ(level->scaleY(), 1.0f);
        EXPECT_FLOAT_EQ(level->wide(), 130);

        const auto events = game.events("analytics");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].str("event"), "ProbeLevel");
        EXPECT_EQ(events[0].raw("params"),
                  "{\"item_id\":\"" + c.values.itemId + "\",\"item_name\":\"ProbeLevel\"}");

        ASSERT_NE(setting(), nullptr);
        EXPECT_EQ(setting()->position(), c.setting);
        EXPECT_EQ(setting()->localZOrder(), 100);
        ASSERT_NE(next(), nullptr);
        // With the setting button on the right, the next button sits 100 lower, at 618 instead of
        // 718, which keeps the two apart.
        EXPECT_EQ(next()->position(), c.next);
        EXPECT_FLOAT_EQ(next()->scaleX(), 0.0f); // never shown by the frame
        EXPECT_EQ(next()->localZOrder(), 100);
        EXPECT_EQ(countPicture("BlackBg.png"), c.values.blackBg ? 1 : 0);
        ASSERT_NE(picture("TR_BG.png"), nullptr);
        EXPECT_EQ(picture("TR_BG.png")->position(), engine::Vec2(512, 384));

        setting_panel* panel = level->panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parent(), level);
        EXPECT_EQ(panel->localZOrder(), 50);
        // The panel exists from the start but waits far above the window.
        EXPECT_FLOAT_EQ(panel->position().y, 1000000);
    }
}

TEST_F(LevelFrameTest, NothingReachesTheLevelInItsFirstTwoSeconds) {
    open();
    game.advance(1.0);
    tapPlayArea();
    tapAt(centreOf(setting()));
    game.backKey();
    // 1.8 s since opening, so still inside the start; the 0.3 s further down takes it to 2.1 s.
    game.advance(0.8);
    EXPECT_EQ(level->began + level->ended + level->keys, 0);
    // Full opacity shows that the tap did not even set the lock.
    EXPECT_EQ(setting()->opacity(), 255);
    EXPECT_TRUE(game.openAlerts().empty());

    game.advance(0.3);
    tapPlayArea();
    EXPECT_EQ(level->began, 1);
    EXPECT_EQ(level->ended, 1);
}

TEST_F(LevelFrameTest, SettingTapAsksAfterFourTenthsAndLocksTouchesForOnePointFour) {
    openAndWait();
    const double tapped = now();
    tapAt(centreOf(setting()));
    EXPECT_EQ(effects("TapButton.mp3"), 1);
    EXPECT_EQ(level->began, 1); // the level still sees the touch that hit the button

    game.advance(0.3);
    EXPECT_TRUE(game.openAlerts().empty());
    // 0.45 s after the tap, just beyond the 0.4 s delay.
    game.advance(0.15);
    const auto alerts = game.events("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NEAR(alerts[0].t() - tapped, 0.4, 0.05);
    EXPECT_EQ(where("audio", "op", "stopAll").size(), 1u); // the panel silences the level's effects

    game.advance(0.8); // 1.25 s after the tap
    tapPlayArea();
    EXPECT_EQ(level->began, 1);
    // 1.45 s after the tap, so the 1.4 s lock has just ended. The count goes from 1, the touch on
    // the button, to 2.
    game.advance(0.2);
    tapPlayArea();
    EXPECT_EQ(level->began, 2);
}

TEST_F(LevelFrameTest, BackKeyLocksTouchesForOneSecond) {
    openAndWait();
    game.backKey();
    game.frames(1);
    EXPECT_EQ(level->keys, 1);
    EXPECT_EQ(setting()->opacity(), 254);
    // Unlike a tap on the setting button, the back key opens the dialog by the next frame.
    EXPECT_EQ(game.openAlerts().size(), 1u); // the panel's dialog

    game.advance(0.8);
    tapPlayArea();
    EXPECT_EQ(level->began, 0);
    // Together with the frame run above, this goes just beyond the one-second lock.
    game.advance(0.2);
    tapPlayArea();
    EXPECT_EQ(level->began, 1);
}

// The scene number and flag are what the loading screen must have been given; arrives is the scene
// that it then opens.
struct NextCase {
    const char* name;
    LevelFrame::Values values;
    int sceneNumber;
    bool flag;
    const char* arrives;
};

TEST_F(LevelFrameTest, ShownNextButtonTakesTheLevelsNextAction) {
    LevelFrame::Values again = ProbeLevel::tyreLike();
    LevelFrame::Values toSelect = again;
    toSelect.nextGoesToLevelSelect = true;
    const NextCase cases[] = {
        {"the same level again", again, 1, true, "TyreRepair"},
        {"level select", toSelect, 10, false, "LevelScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openAndWait(c.values);
        // The frame leaves the button at scale 0, so it must be shown before its box can be found
        // and tapped.
        level->showNextButton();
        tapAt(centreOf(next()));
        EXPECT_EQ(effects("TapButton.mp3"), 1);
        EXPECT_EQ(setting()->opacity(), 254); // the setting button is the lock, not the next button
        // The level is replaced by the loading screen during this wait, so the level pointer must
        // not be used after it.
        game.advance(0.45);
        auto* loading = top<LoadingScreen>();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->sceneNumber, c.sceneNumber);
        EXPECT_EQ(loading->secondFlag, c.flag);
        // Lets the loading screen run its course before the scene it leads to is checked.
        game.advance(4.1);
        EXPECT_EQ(sceneName(), c.arrives);
    }
}

TEST_F(LevelFrameTest, HoldTouchOffHoldsOnlyTouchesAndALaterHoldWins) {
    openAndWait();
    level->HoldTouchOFF(1.0f);
    tapPlayArea();
    EXPECT_EQ(level->began, 0);
    game.backKey(); // keys and the panel keep working
    game.frames(1);
    EXPECT_EQ(level->keys, 1);
    EXPECT_EQ(game.openAlerts().size(), 1u);

    game.advance(0.5);
    level->HoldTouchOFF(1.0f); // cancels the first EnableTouch
    // The first hold would have ended at 1.0 s, the second lasts until 0.5 + 1.0 = 1.5 s. The tap
    // at about 1.2 s is still held off, and the one at about 1.6 s gets through.
    game.advance(0.7);         // past the first hold's end
    tapPlayArea();
    EXPECT_EQ(level->began, 0);
    game.advance(0.4);
    tapPlayArea();
    EXPECT_EQ(level->began, 1);
}

TEST_F(LevelFrameTest, CancelledTouchEndsLikeALift) {
    openAndWait();
    down(0, {500, 300});
    game.frames(1);
    move(0, {520, 320});
    game.frames(1);
    // The level has no counter of its own for this: a cancel must arrive as an end, or a drag
    // would never finish.
    game.touchCancel(0, game.designToWindow({520, 320}));
    game.frames(1);
    EXPECT_EQ(level->began, 1);
    EXPECT_EQ(level->moved, 1);
    EXPECT_EQ(level->ended, 1);
}

TEST_F(LevelFrameTest, SeveralFingersOnTheSettingButtonAskOnce) {
    openAndWait();
    const engine::Vec2 at = centreOf(setting());
    down(0, at);
    // Slightly off the first finger but meant for the same button, and sent before a frame has
    // run.
    down(1, at + engine::Vec2{2, 2});
    game.frames(1);
    up(0, at);
    up(1, at);
    game.advance(0.6);
    EXPECT_EQ(game.events("alert").size(), 1u);
    EXPECT_EQ(effects("TapButton.mp3"), 1);
    EXPECT_EQ(level->began, 1); // the second finger met the lock: it does nothing at all
}

TEST_F(LevelFrameTest, TouchesOutsideTheWindowAreHarmless) {
    openAndWait();
    const engine::Vec2 outside[] = {{-200, -200}, {5000, 300}, {512, 9000}, {-1e6f, 1e6f}};
    for (engine::Vec2 p : outside)
        tapAt(p);
    game.advance(0.5);
    // The level does receive all four touches, so its handlers have to cope with positions far
    // outside the window; only the buttons stay untouched.
    EXPECT_EQ(level->began, 4);
    EXPECT_TRUE(game.openAlerts().empty());
    EXPECT_EQ(setting()->opacity(), 255);
}

} // namespace

/*
 * Checks the way out of a level: the back key or the setting button opens a host dialog, and its
 * answer either leads through the loading screen to level select or leaves the level running.
 * Opening the dialog hides the banner, and answers are fed in as host codes, -1 for Yes and -2 for
 * No. The global isExitPopupVisible blocks the key but not the button. A dialog can outlive the
 * level that opened it, so an answer must do nothing once that level is gone.
 */
#include <gtest/gtest.h>

#include "game/menus/menus_fixture.h"
#include "game/toolkit/probe_level.h"
#include "menus/level_screen.h"
#include "toolkit/loading_screen.h"
#include "toolkit/setting_panel.h"

namespace {

// A level with its panel, a banner on screen, past the panel's 2.0 s start.
class SettingPanelTest : public menutest::LaunchedGame {
protected:
    void SetUp() override {
        LaunchedGame::SetUp();
        // Loaded before the level is entered, so that there is a banner on screen for the dialog
        // to hide.
        game.ads().load("home");
        enter(ProbeLevel::createScene(ProbeLevel::bodyLike()));
        game.advance(2.1);
        game.clearTrace();
    }
    void tapSetting() {
        tapAt(centreOf(picture("setting_Menu.png")));
        game.advance(0.45); // the button's press before the dialog
    }
    std::size_t banner(const char* op) const { return where("ad", "op", op).size(); }
};

TEST_F(SettingPanelTest, BackKeyAsksWhetherToLeave) {
    game.backKey();
    // The key press needs a frame to be delivered before the dialog can be looked for.
    game.frames(1);
    ASSERT_EQ(game.openAlerts().size(), 1u);
    const headless::OpenAlert& dialog = game.openAlerts().front();
    EXPECT_EQ(dialog.title, "Glimmoto");
    EXPECT_EQ(dialog.message, "Are You Sure Do you Want To Exit ?");
    EXPECT_EQ(dialog.cancel, "No");
    EXPECT_EQ(dialog.returnButton, "Yes");
    EXPECT_EQ(dialog.other, "");
    EXPECT_EQ(banner("hide"), 1u);
    EXPECT_FALSE(game.ads().shown("home"));
}

TEST_F(SettingPanelTest, BackKeyIsDeafForTheFirstTwoSeconds) {
    enter(ProbeLevel::createScene(ProbeLevel::bodyLike()));
    // The new level starts its own two seconds: 1.8 s is still inside them, and 0.3 s more makes
    // 2.1 s, just past.
    game.advance(1.8);
    game.backKey();
    game.frames(1);
    EXPECT_TRUE(game.openAlerts().empty());
    game.advance(0.3);
    game.backKey();
    game.frames(1);
    EXPECT_EQ(game.openAlerts().size(), 1u);
}

TEST_F(SettingPanelTest, VisibleFlagStopsTheBackKeyButNotTheSettingButton) {
    isExitPopupVisible = true;
    game.backKey();
    game.frames(1);
    EXPECT_TRUE(game.openAlerts().empty());
    EXPECT_EQ(banner("hide"), 0u);

    game.advance(1.1); // the key still locks the level's touches for a second
    tapSetting();
    EXPECT_EQ(game.openAlerts().size(), 1u);
}

// Yes and No both bring the banner back and clear the flag; a dialog dismissed another way does
// neither, and the level stays.
struct AnswerCase {
    const char* name;
    int hostCode;
    bool bannerBack;
    bool flagAfter;
    const char* sceneAfter;
};

// The flag starts true so that each answer shows whether it clears it.
TEST_F(SettingPanelTest, AnswersAfterTheSettingButton) {
    const AnswerCase cases[] = {
        {"Yes", -1, true, false, "LoadingScreen"},
        {"No", -2, true, false, "ProbeLevel"},
        {"dismissed another way", -3, false, true, "ProbeLevel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each answer, since Yes leaves the one it was given in.
        enter(ProbeLevel::createScene(ProbeLevel::bodyLike()));
        game.advance(2.1);
        game.clearTrace();
        isExitPopupVisible = true;
        tapSetting();
        EXPECT_EQ(where("audio", "op", "stopAll").size(), 1u);
        EXPECT_FALSE(game.ads().shown("home"));

        ASSERT_TRUE(game.answerAlert(c.hostCode));
        game.frames(1);
        EXPECT_EQ(game.ads().shown("home"), c.bannerBack);
        EXPECT_EQ(isExitPopupVisible, c.flagAfter);
        EXPECT_EQ(sceneName(), c.sceneAfter);
        // Effects stopped for the dialog are not started again.
        EXPECT_EQ(where("audio", "op", "effect").size(), 1u); // the button's own tap sound
    }
}

TEST_F(SettingPanelTest, YesGoesToLevelSelectThroughTheLoadingScene) {
    game.backKey();
    game.frames(1);
    ASSERT_TRUE(game.answerAlert(-1));
    game.frames(1);
    auto* loading = top<LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    // 10 is the number the loading screen routes to level select.
    EXPECT_EQ(loading->sceneNumber, 10);
    EXPECT_TRUE(loading->secondFlag);
    game.advance(4.1);
    EXPECT_EQ(scenes(), (std::vector<std::string>{"LoadingScreen", "LevelScreen"}));
}

TEST_F(SettingPanelTest, SecondYesFromTheSameLevelIsIgnored) {
    tapSetting();
    // A second dialog can open because the button's dialog does not raise the flag that would
    // block the key.
    game.backKey(); // a second dialog over the first
    game.frames(1);
    ASSERT_EQ(game.openAlerts().size(), 2u);
    ASSERT_TRUE(game.answerAlert(-1));
    ASSERT_TRUE(game.answerAlert(-1));
    game.frames(1);
    // Both answers were accepted by the host, yet a single scene change follows; a second one
    // would add another "LoadingScreen".
    EXPECT_EQ(scenes(), std::vector<std::string>{"LoadingScreen"});
    EXPECT_FALSE(game.answerAlert(-1)); // nothing left to answer
}

TEST_F(SettingPanelTest, AnswerForALevelThatIsGoneDoesNothing) {
    game.backKey();
    game.frames(1);
    ASSERT_EQ(game.openAlerts().size(), 1u);
    enter(LevelScreen::createScene()); // the level and its panel are released
    game.clearTrace();

    // True says that a dialog was open to be answered, not that anyone acted on it: the checks
    // below see no new scene and no banner.
    ASSERT_TRUE(game.answerAlert(-1));
    game.advance(0.2);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_TRUE(scenes().empty());
    EXPECT_EQ(banner("show"), 0u);
    EXPECT_FALSE(game.answerAlert(-1, "no-such-dialog"));
}

} // namespace

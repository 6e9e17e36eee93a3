/*
 * Runs the whole game in a headless host and checks it from outside, through the trace of events,
 * the state of the director, audio and ads, the stored settings and the game's globals. A test
 * builds a HeadlessGame, launches it and then advances it or sends it to the background. Two tests
 * build one game after another to see what carries over: the data directory does, the process
 * globals do not.
 */
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "app/app_holder.h"
#include "app/game_app.h"
#include "app/globals.h"
#include "bridge/native_alert.h"
#include "bridge/native_bridge.h"
#include "bridge/native_callbacks.h"
#include "engine/director/director.h"
#include "game/bridge/shell_test_support.h"
#include "hosts/headless/headless_game.h"

namespace {

using headless::HeadlessGame;
using shelltest::Expect;

// Holds nothing, because each test builds its own HeadlessGame, some with options and some two in
// turn.
class GameAppTest : public ::testing::Test {
protected:
};

TEST_F(GameAppTest, LaunchRunsItsStepsInOrder) {
    HeadlessGame game;
    // Cleared first, so the true seen further down can only come from launching.
    isIphone5 = false;
    ASSERT_TRUE(game.launch());

    const Expect steps[] = {
        {"log", "channel", "android"},  {"director", "op", "view"},
        {"director", "op", "interval"}, {"director", "op", "designSize"},
        {"store", "key", "AdScale"},    {"audio", "op", "musicVolume"},
        {"audio", "op", "music"},       {"ad", "op", "init"},
        {"ad", "op", "listener"},       {"ad", "op", "collection"},
        {"ad", "name", "gameover"},     {"ad", "name", "home"},
        {"ad", "op", "available"}, // the first banner request, before the title screen runs
        {"director", "op", "runScene"}, {"scene", "name", "MainScreen"},
        {"director", "op", "stats"},
    };
    int at = 0;
    for (const auto& step : steps) {
        // The search begins one past the previous match. Other events may lie between two steps,
        // but a step that only happened earlier is not found and stops the test with the whole
        // trace printed.
        const int found = shelltest::find(game.trace(), step, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << step.ev << " " << step.key << "=" << step.value
                            << "\n"
                            << shelltest::lines(game.trace());
        at = found + 1;
    }

    auto& director = engine::Director::instance();
    EXPECT_EQ(director.viewName(), "DedodUdid");
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director.displayStats());
    EXPECT_TRUE(isIphone5);
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.1f);
    EXPECT_EQ(game.audio().music(), "Cargamesound.mp3");
    const auto music = game.events("audio");
    // The index refers to the shorter list of audio events and not to the full trace, so it is
    // used with music alone.
    const int musicAt = shelltest::find(music, {"audio", "op", "music"});
    ASSERT_GE(musicAt, 0);
    EXPECT_EQ(music[static_cast<std::size_t>(musicAt)].boolean("loop"), true);
    EXPECT_TRUE(game.ads().hasListener());
    EXPECT_EQ(shelltest::count(game.trace(), {"log", "tag", "main"}), 1);

    const engine::GLContextAttrs gl = engine::Application::glContextAttrs();
    EXPECT_EQ((std::array{gl.red, gl.green, gl.blue, gl.alpha, gl.depth, gl.stencil, gl.multisampling}),
              (std::array{8, 8, 8, 8, 24, 8, 0}));
}

// Two runs over one data directory: what the bridge stored survives, but every launch starts the
// banner scale again at full height.
TEST_F(GameAppTest, SettingsSurviveARestartButLaunchResetsAdScale) {
    // Our own folder: other test runs on this machine may be doing the same at once.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("glimmoto-restart-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left behind by an earlier run is cleared before the
    // first game reads it.
    std::filesystem::remove_all(dir);
    HeadlessGame::Options options;
    options.dataDir = dir.string();
    {
        // The scope ends the first game before the second one opens the same folder, as a restart
        // would.
        HeadlessGame first(options);
        first.launch();
        // The scale ends up in the store under AdScale, where the second game reads it back.
        NativeBridge::getInstance()->GameAdsScaleSet(0.6f, 1);
        NativeBridge::SetUserDefaultBool("isAdLoaded", true);
        NativeBridge::SetUserDefaultFloat("AdScaleRatio", 0.75f);
    }
    {
        HeadlessGame second(options);
        // Read before launching, because launch writes 1 over the stored 0.6. AdScaleRatio is a
        // separate key, which launch leaves at 0.75.
        EXPECT_FLOAT_EQ(second.store().getFloat("AdScale", 0.0f), 0.6f);
        EXPECT_TRUE(second.store().getBool("isAdLoaded", false));
        EXPECT_FLOAT_EQ(second.store().getFloat("AdScaleRatio", 0.0f), 0.75f);
        second.launch();
        EXPECT_FLOAT_EQ(second.store().getFloat("AdScale", 0.0f), 1.0f);
        EXPECT_FLOAT_EQ(second.store().getFloat("AdScaleRatio", 0.0f), 0.75f);
    }
    std::filesystem::remove_all(dir);
}

struct WindowCase {
    engine::Size window;
    engine::Size design;
};

// The window is read before the design size is set; square counts as portrait.
TEST_F(GameAppTest, DesignResolutionFollowsTheWindowsShape) {
    // Only the shape counts and not the resolution: 1920 x 1080 is wider than tall and gets 1024 x
    // 768, while 1080 x 1920 gets 768 x 1024.
    const WindowCase cases[] = {
        {{1024, 768}, {1024, 768}},  {{1920, 1080}, {1024, 768}}, {{768, 1024}, {768, 1024}},
        {{1080, 1920}, {768, 1024}}, {{800, 800}, {768, 1024}},
    };
    for (const auto& c : cases) {
        HeadlessGame::Options options;
        options.window = c.window;
        HeadlessGame game(options);
        // Cleared for each window, or the true from the round before would satisfy the check
        // below.
        isIphone5 = false;
        game.launch();
        EXPECT_EQ(CurscreenSize, c.window) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(engine::Director::instance().winSize(), c.design)
            << c.window.width << "x" << c.window.height;
        EXPECT_TRUE(isIphone5);
    }
}

TEST_F(GameAppTest, AnExistingViewIsKept) {
    HeadlessGame game;
    engine::Director::instance().createView("Host window");
    // Creating the view by hand may leave its own event in the trace, so the trace is emptied and
    // the count below covers launch alone.
    game.clearTrace();
    game.launch();
    EXPECT_EQ(engine::Director::instance().viewName(), "Host window");
    EXPECT_EQ(shelltest::count(game.trace(), {"director", "op", "view"}), 0);
}

TEST_F(GameAppTest, BackgroundStopsTimeButNotTheMusic) {
    HeadlessGame game;
    game.launch();
    game.advance(1.0);
    const double before = engine::Director::instance().time();

    game.background();
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    // The host is asked for another second, but the director's clock must stand still until the
    // game is back in the foreground.
    game.advance(1.0);
    EXPECT_DOUBLE_EQ(engine::Director::instance().time(), before);

    game.foreground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    game.advance(1.0);
    EXPECT_GT(engine::Director::instance().time(), before);
    EXPECT_EQ(game.audio().music(), "Cargamesound.mp3");
    EXPECT_EQ(shelltest::count(game.trace(), {"audio", "op", "stopMusic"}), 0);
}

TEST_F(GameAppTest, EachHeadlessRunStartsWithAFreshProcessState) {
    {
        HeadlessGame first;
        ASSERT_TRUE(first.launch());
        // What a run leaves behind: a level chosen, the exit dialog up and never answered, sound off.
        whichLevel = 3;
        isComeFromLevel = true;
        isExitPopupVisible = true;
        sound = 0;
        SFX = 7;
        Reward_Success = true;
        NativeAlert::showWithCallback("Exit", "Leave?", "No", "Yes", "", 0, [](int, ButtonType) {});
        // Makes sure the dialog really is waiting, since otherwise the zero expected from the next
        // game would prove nothing.
        ASSERT_EQ(NativeAlert::pendingCount(), 1u);
    }
    HeadlessGame second;
    // Checked before the second launch, so the values must have been reset by ending the first
    // game or by building the second. Globals outlive a HeadlessGame object and would otherwise
    // carry over.
    EXPECT_FALSE(isIphone5);
    EXPECT_EQ(whichLevel, 0);
    EXPECT_FALSE(isComeFromLevel);
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(SFX, 0u);
    EXPECT_FALSE(Reward_Success);
    EXPECT_EQ(NativeAlert::pendingCount(), 0u);
    ASSERT_TRUE(second.launch());
    EXPECT_TRUE(isIphone5);
}

TEST_F(GameAppTest, StartUpHookTwiceLeavesOneGameApp) {
    HeadlessGame game;
    game.launch();
    GameApp* first = currentGameApp();
    ASSERT_NE(first, nullptr);

    // A second start replaces the app that first points to, so that pointer is not used from here
    // on. A live count of one shows that the old app is gone and not merely forgotten.
    native::startup();
    EXPECT_EQ(GameApp::liveCount(), 1);
    EXPECT_NE(currentGameApp(), nullptr);
    // The engine keeps its own pointer to the application, which has to move to the replacement
    // too.
    EXPECT_EQ(engine::Application::instance(), currentGameApp());
    // Each start logs one line under this tag, the first during launch and the second from the
    // call above.
    EXPECT_EQ(shelltest::count(game.trace(), {"log", "tag", "main"}), 2);
    // The replacement launches like the first one did.
    EXPECT_TRUE(native::didFinishLaunching());
}

} // namespace

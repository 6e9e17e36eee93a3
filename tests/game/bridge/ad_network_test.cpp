/*
 * Plays the ad kit's side of the game (load, fail, present, dismiss, reward) in a headless host,
 * then reads the outcome from the trace, the settings store, the audio volumes and the running
 * scene. Each test gets a launched game with an empty trace, so counts cover only what the test
 * itself causes. A new scale is in the store at once but reaches the scene over time, so the clock
 * is advanced before scaleY is read. Some inputs and results are globals, such as sound,
 * CurscreenSize and Reward_Success, not members of the fixture.
 */
#include <gtest/gtest.h>

#include "app/globals.h"
#include "bridge/ad_network.h"
#include "engine/director/director.h"
#include "engine/platform/platform.h"
#include "game/bridge/shell_test_support.h"

namespace {

using headless::HeadlessGame;
using shelltest::Expect;

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.launch(); // no placement has loaded: the banner waits, hidden
        // Launch leaves ad events of its own; they would spoil the tests that expect none or
        // exactly one.
        game.clearTrace();
    }
    engine::Scene* scene() const { return engine::Director::instance().runningScene(); }
    int count(const Expect& x) const { return shelltest::count(game.trace(), x); }
    // An Expect can match only one key, so an event that must agree in both op and placement name
    // is counted here instead.
    int adOps(const std::string& op, const std::string& name) const {
        int n = 0;
        for (const auto& e : game.events("ad"))
            n += (e.str("op") == op && e.str("name") == name) ? 1 : 0;
        return n;
    }

    HeadlessGame game;
    // Declared after game, so the headless host is already built when the instance is fetched.
    AdNetwork* ads = AdNetwork::getInstance();
};

// Launch asked for the banner before any had loaded; it appears as soon as one arrives.
TEST_F(AdNetworkTest, LoadedBannerIsShownAndShrinksTheScene) {
    EXPECT_FALSE(game.ads().shown("home"));
    game.ads().setBannerHeight(96); // of a 768-pixel window
    game.ads().load("home");
    EXPECT_TRUE(game.ads().shown("home"));
    // (768 - 96) / 768 = 0.875.
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0.0f), 0.875f);
    game.advance(1.0);
    EXPECT_FLOAT_EQ(scene()->scaleY(), 0.875f);
}

// A load while the banner is up neither shows it again nor rescales. A height of 50 would give
// (768 - 50) / 768, about 0.935, so a stored 0.875 proves that the new height was not applied.
TEST_F(AdNetworkTest, BannerReceivedWhileNotHiddenIsLeftAlone) {
    game.ads().setBannerHeight(96);
    game.ads().load("home");
    game.advance(1.0);
    game.clearTrace();

    game.ads().setBannerHeight(50);
    game.ads().load("home"); // a refresh
    EXPECT_EQ(adOps("show", "home"), 0);
    EXPECT_EQ(adOps("bannerHeight", ""), 0);
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0.0f), 0.875f);
}

// Hiding makes the banner wait again, so the next load shows it, unlike a load that arrives while
// it is on screen.
TEST_F(AdNetworkTest, HideRestoresFullHeightAndARefreshShowsItAgain) {
    game.ads().setBannerHeight(96);
    game.ads().load("home");
    game.advance(1.0);

    ads->hideAdMobBannerAd();
    EXPECT_FALSE(game.ads().shown("home"));
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0.0f), 1.0f);
    game.advance(1.0);
    EXPECT_FLOAT_EQ(scene()->scaleY(), 1.0f);

    game.ads().load("home");
    EXPECT_TRUE(game.ads().shown("home"));
}

// A dialog's dismissal asks for the banner again while it is still loaded.
TEST_F(AdNetworkTest, ShowingALoadedBannerAgainShrinksTheSceneAgain) {
    game.ads().setBannerHeight(96);
    game.ads().load("home");
    ads->hideAdMobBannerAd();
    game.advance(1.0);

    // No new load comes here: the show call alone must bring the banner back and apply its scale.
    ads->showAdMobBannerAd();
    EXPECT_TRUE(game.ads().shown("home"));
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0.0f), 0.875f);
    game.advance(1.0);
    EXPECT_FLOAT_EQ(scene()->scaleY(), 0.875f);
}

// A window without height gives no usable ratio: the banner shows, the scene keeps its scale.
TEST_F(AdNetworkTest, BannerScaleWithoutAWindowHeightIsSkipped) {
    // Dividing by the zero height would give 0 / 0, not a number, for the first banner and -96 /
    // 0, minus infinity, for the second; neither may reach the store or the scene.
    for (int banner : {0, 96}) {
        CurscreenSize = {1024, 0};
        game.ads().setBannerHeight(banner);
        // On the second pass the banner is still up from the first, and a load would be left
        // alone; hiding it makes it wait again.
        ads->hideAdMobBannerAd();
        game.ads().load("home");
        EXPECT_TRUE(game.ads().shown("home")) << banner;
        EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0.0f), 1.0f) << banner;
        game.advance(1.0);
        EXPECT_FLOAT_EQ(scene()->scaleY(), 1.0f) << banner;
    }
    // The window size is a global and outlives this fixture. The checks above are EXPECTs, which
    // do not return early, so this line is reached even when one fails.
    CurscreenSize = {1024, 768};
}

// The stored 0.5 is neither full height nor a banner's ratio, so a hide that wrote 1.0 would be
// noticed. The trace is cleared after that seeding write, which leaves only writes made by the
// hide to count.
TEST_F(AdNetworkTest, HideWithoutAnyBannerChangesNothing) {
    game.store().setFloat("AdScale", 0.5f);
    game.clearTrace();
    ads->hideAdMobBannerAd();
    EXPECT_EQ(count({"store", "op", "set"}), 0);
    EXPECT_EQ(adOps("hide", "home"), 0);
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0.0f), 0.5f);
}

// A failure ends the wait that launch began, whereas a hide starts it again.
TEST_F(AdNetworkTest, FailedBannerOnlyClearsTheHiddenFlag) {
    game.ads().fail("home", "no fill");
    // No longer waiting: a late load is not shown.
    game.ads().load("home");
    EXPECT_FALSE(game.ads().shown("home"));
}

TEST_F(AdNetworkTest, InterstitialOnlyWhenLoaded) {
    ads->showAdMobFullAd();
    EXPECT_EQ(adOps("show", "gameover"), 0);
    // Music keeps its normal 0.1: asking for an interstitial that has not loaded must not mute the
    // game.
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.1f);

    game.ads().load("gameover");
    ads->showAdMobFullAd();
    EXPECT_TRUE(game.ads().shown("gameover"));
}

// The value of the global sound switch and the two volumes expected once the ad is dismissed.
struct InterstitialCase {
    int sound;
    float musicAfter;
    float effectsAfter;
};

// Presenting mutes both volumes whatever the switch says; dismissing sets them from the switch,
// not from the level before the ad. The first pass leaves 0.1 and 1.0, yet the second, with sound
// 0, still ends at 0 and 0.
TEST_F(AdNetworkTest, InterstitialMutesAndRestoresPerTheSoundSwitch) {
    const InterstitialCase cases[] = {{1, 0.1f, 1.0f}, {0, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        sound = c.sound;
        game.ads().load("gameover");
        ads->showAdMobFullAd();
        game.ads().present("gameover");
        EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.0f);
        game.ads().dismiss("gameover");
        EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), c.musicAfter) << "sound " << c.sound;
        EXPECT_FLOAT_EQ(game.audio().effectsVolume(), c.effectsAfter) << "sound " << c.sound;
    }
}

// The reward sets the flag and caches the next video; the dismissal turns the flag into the stored
// result and clears it for the next video. It must not cache a second time, hence the cleared
// trace in between.
TEST_F(AdNetworkTest, RewardedVideoClosedAfterItsReward) {
    game.ads().reward("rewarded", "coins", 1);
    EXPECT_TRUE(Reward_Success);
    EXPECT_EQ(adOps("cache", "rewarded"), 1);
    game.clearTrace();
    game.ads().dismiss("rewarded");
    EXPECT_FALSE(Reward_Success);
    EXPECT_TRUE(game.store().getBool("IsVideoComplated", false));
    EXPECT_EQ(adOps("cache", "rewarded"), 0);
}

// The key starts as true and is read with a default of true, so false can only come from a write
// by the dismissal. With no reward to do it, the dismissal also caches the next video.
TEST_F(AdNetworkTest, RewardedVideoClosedWithoutReward) {
    game.store().setBool("IsVideoComplated", true);
    game.ads().dismiss("rewarded");
    EXPECT_FALSE(game.store().getBool("IsVideoComplated", true));
    EXPECT_EQ(adOps("cache", "rewarded"), 1);
    // The host's own key is another key.
    EXPECT_TRUE(game.store().getBool("isVideoCompleted", true));
}

TEST_F(AdNetworkTest, RewardedVideoAboutToCloseIsCachedAgain) {
    game.ads().willDismiss("rewarded");
    EXPECT_EQ(adOps("cache", "rewarded"), 1);
}

// The names differ from the real placements by case, by an extra character or altogether, so a
// comparison that ignores case or looks only at the start of the name would fail here.
TEST_F(AdNetworkTest, CallbacksForOtherPlacementsAreIgnored) {
    for (const char* name : {"Home", "banner", "", "gameover2", "Rewarded"}) {
        game.ads().load(name);
        game.ads().fail(name, "x");
        game.ads().present(name);
        game.ads().willDismiss(name);
        game.ads().dismiss(name);
        game.ads().reward(name, "coins", 5);
        game.ads().leave(name);
    }
    EXPECT_FALSE(Reward_Success);
    EXPECT_TRUE(game.events("store").empty());
    EXPECT_EQ(count({"ad", "op", "show"}), 0);
    EXPECT_EQ(count({"ad", "op", "cache"}), 0);
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.1f);
    // The banner is still awaited.
    game.ads().load("home");
    EXPECT_TRUE(game.ads().shown("home"));
}

// Stands in for the analytics kit and notes its start-up in the trace, next to the ad kit's.
class StartUpAnalytics : public platform::AnalyticsKit {
public:
    explicit StartUpAnalytics(HeadlessGame& game) : game_(game) {}
    void init() override { game_.emit(common::JsonLine("analyticsInit")); }
    void logEvent(const std::string&, const platform::AnalyticsParams&) override {}

private:
    HeadlessGame& game_;
};

TEST_F(AdNetworkTest, StartUpInitialisesTheAdKitThenAnalytics) {
    StartUpAnalytics analytics(game);
    platform::install({&game.tracedAds(), &analytics, &game.host(), nullptr});
    ads->initAdkit();
    // find returns -1 when nothing matches. Without the assertion below, a missing ad init would
    // let an analytics index of 0 pass as later; a missing analytics init gives -1 and fails the
    // comparison.
    const int adInit = shelltest::find(game.trace(), {"ad", "op", "init"});
    ASSERT_GE(adInit, 0) << shelltest::lines(game.trace());
    EXPECT_GT(shelltest::find(game.trace(), {"analyticsInit", "", ""}), adInit)
        << shelltest::lines(game.trace());
    platform::install(
        {&game.tracedAds(), nullptr, &game.host(), nullptr}); // nothing may reach the stand-in now
}

TEST_F(AdNetworkTest, ExitGameCallsGameClose) {
    ads->exitGame();
    EXPECT_TRUE(game.closed());
    const auto calls = game.events("host");
    // Stops here if the call is missing, because calls[0] would then read past the end.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].str("method"), "GameClose");
    EXPECT_EQ(calls[0].str("signature"), "()V");
}

// The host method is looked up by class, name and signature; once it is removed, the exit must
// leave the game open and record no host call.
TEST_F(AdNetworkTest, ExitGameWithoutTheHostMethodIsSilent) {
    game.host().remove(AppActivityClassName, "GameClose", "()V");
    ads->exitGame();
    EXPECT_FALSE(game.closed());
    EXPECT_TRUE(game.events("host").empty());
}

} // namespace

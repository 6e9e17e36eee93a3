/*
 * Checks both directions of the bridge to the host: callbacks that scale the scene or store flags,
 * and static calls from the game into host methods. A scale request is validated, stored and then
 * animated on the running scene over half a second, replacing whatever scaling is under way. Tests
 * create their own `HeadlessGame` instead of sharing a fixture, because some need the state before
 * launch and others a clean store for each case.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "bridge/bridge_class.h"
#include "bridge/native_bridge.h"
#include "bridge/native_callbacks.h"
#include "engine/director/director.h"
#include "game/bridge/shell_test_support.h"

namespace {

using headless::HeadlessGame;

// Null until a scene runs, so tests that dereference it launch the game first.
engine::Scene* scene() {
    return engine::Director::instance().runningScene();
}

// Reads a bool that must be stored: both fallbacks give the same answer only for a stored key.
bool storedTrue(engine::SettingsStore& store, const std::string& key) {
    return store.getBool(key, false) && store.getBool(key, true);
}
// True only for an absent key: a stored false also answers false to the second read, which makes
// the whole expression false.
bool missing(engine::SettingsStore& store, const std::string& key) {
    return !store.getBool(key, false) && store.getBool(key, true);
}

TEST(ScaleMyView, BeforeAnySceneStoresBothKeysOnly) {
    HeadlessGame game;
    game.scaleMyView(0.85f);
    EXPECT_TRUE(storedTrue(game.store(), "isAdLoaded"));
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScaleRatio", 0.0f), 0.85f);
    EXPECT_EQ(scene(), nullptr);
}

TEST(ScaleMyView, SecondCallRestartsFromTheCurrentScale) {
    HeadlessGame game;
    game.launch();
    game.scaleMyView(0.5f);
    game.advance(0.25);
    // Halfway through the half second from 1.0 to 0.5 the scale is 0.75.
    ASSERT_NEAR(scene()->scaleY(), 0.75f, 1e-4f);

    game.scaleMyView(0.8f);
    // A single action means the first animation was stopped; otherwise two would set the scale
    // against each other. The new one runs from 0.75 to 0.8, so it passes 0.775 after 0.25 s.
    EXPECT_EQ(scene()->numberOfRunningActions(), 1u);
    game.advance(0.25);
    EXPECT_NEAR(scene()->scaleY(), 0.775f, 1e-4f);
    game.advance(0.25);
    EXPECT_FLOAT_EQ(scene()->scaleY(), 0.8f);
    EXPECT_FLOAT_EQ(scene()->scaleX(), 1.0f);
    // Its own key only: the banner scale is not touched.
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0.0f), 1.0f);
}

TEST(ScaleMyView, StopsTheBannerScaleAnimationToo) {
    HeadlessGame game;
    game.launch();
    // This animation lasts a full second, so it is still running when the next request comes 0.1 s
    // later. Left alone, it would outlast the half-second one and pull the scene to 0.9.
    NativeBridge::getInstance()->GameAdsScaleSet(0.9f, 1);
    game.advance(0.1);
    game.scaleMyView(0.7f);
    EXPECT_EQ(scene()->numberOfRunningActions(), 1u);
    game.advance(1.0);
    EXPECT_FLOAT_EQ(scene()->scaleY(), 0.7f);
}

TEST(ScaleMyView, RatioOutsideASaneRangeIsIgnoredWithALogLine) {
    HeadlessGame game;
    game.launch();
    // Covers values that are not finite, above 1, zero, negative, and positive but far too small.
    // 1.01 shows that the upper limit is tight.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY, 1e30f, 1.01f, 0.0f, -0.5f, 1e-30f}) {
        // Cleared on each pass so that exactly one log line belongs to the value being tried.
        game.clearTrace();
        game.scaleMyView(bad);
        EXPECT_TRUE(missing(game.store(), "isAdLoaded")) << bad;
        EXPECT_EQ(scene()->numberOfRunningActions(), 0u) << bad;
        ASSERT_EQ(game.events("log").size(), 1u) << bad;
        EXPECT_NE(game.events("log")[0].str("text")->find("callScaleMyView ignored"), std::string::npos);
    }
    // Longer than the half-second animation, so a rejected ratio that still had an effect would be
    // visible by now.
    game.advance(0.6);
    EXPECT_FLOAT_EQ(scene()->scaleY(), 1.0f);
}

struct FlagCase {
    const char* name;
    void (*call)(HeadlessGame&);
    const char* key;
    // When false, the key must be absent altogether, not stored as false.
    bool stored;
};

TEST(HostCallbacks, StoreTheirFlags) {
    const FlagCase cases[] = {
        {"full-screen status", [](HeadlessGame& g) { g.checkFullScreenAdStatus(); }, "FullScreenAdStatus",
         true},
        {"video closed", [](HeadlessGame& g) { g.setRewardedVideoClosed(true); }, "isVideoClosed", true},
        {"video not closed", [](HeadlessGame& g) { g.setRewardedVideoClosed(false); }, "isVideoClosed",
         false},
        {"video completed", [](HeadlessGame& g) { g.setRewardedVideoCompleted(true); }, "isVideoCompleted",
         true},
        {"video not completed", [](HeadlessGame& g) { g.setRewardedVideoCompleted(false); },
         "isVideoCompleted", false},
    };
    for (const auto& c : cases) {
        // A new game for each case: the "not closed" case expects the very key to be missing that
        // the "closed" case has just written.
        HeadlessGame game;
        game.launch();
        c.call(game);
        if (c.stored) {
            EXPECT_TRUE(storedTrue(game.store(), c.key)) << c.name;
        } else {
            EXPECT_TRUE(missing(game.store(), c.key)) << c.name;
        }
        // The ad controller's reward key is another key.
        EXPECT_TRUE(missing(game.store(), "IsVideoComplated")) << c.name;
    }
}

TEST(HostCallbacks, AppTypeAndBackKeyChangeNothing) {
    HeadlessGame game;
    game.launch();
    game.clearTrace();
    game.setAppType();
    game.backOnKeyBack();
    game.advance(0.1);
    EXPECT_TRUE(game.events("store").empty());
    EXPECT_TRUE(game.events("alert").empty());
}

TEST(HostCalls, MissingOrMistypedMethodIsASilentSkip) {
    HeadlessGame game;
    game.launch();
    const std::string activity = AppActivityClassName;
    // The name exists but the signature differs, which counts as no match. The calls after it vary
    // the method, the class and a null class; each returns false and leaves no host event.
    EXPECT_FALSE(BridgeClass::callStatic(AppActivityClassName, "callShare", "(I)V", {1}));
    EXPECT_FALSE(BridgeClass::callStatic(AppActivityClassName, "noSuchMethod", "()V"));
    EXPECT_FALSE(BridgeClass::callStatic("org/glimmoto/host/Other", "GameClose", "()V"));
    EXPECT_FALSE(BridgeClass::callStatic(nullptr, "GameClose", "()V"));
    EXPECT_TRUE(game.events("host").empty());
    EXPECT_FALSE(game.closed());

    // The same method with its registered signature goes through, so the first refusal came from
    // the signature and not from the name or class.
    EXPECT_TRUE(BridgeClass::callStatic(AppActivityClassName, "callShare", "(Ljava/lang/String;)V",
                                        {std::string("/HomeScreen.png")}));
    const auto calls = game.events("host");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].str("method"), "callShare");
    EXPECT_EQ(calls[0].str("class"), activity);
}

} // namespace

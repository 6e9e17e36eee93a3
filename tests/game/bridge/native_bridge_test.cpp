/*
 * Checks the bridge's scale, sound and settings calls against a headless game. A scale change goes
 * to the store and, when a scene is running, to an action on that scene; the sound calls set the
 * music and effects volumes together. The fixture starts from a launched game with a cleared
 * trace, while the tests outside it build their own game to control what is stored or running
 * beforehand. Log lines are matched by their whole text, so rewording a message breaks these
 * tests.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "bridge/native_bridge.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "game/bridge/shell_test_support.h"

namespace {

using headless::HeadlessGame;

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.launch();
        game.clearTrace();
    }
    engine::Scene* scene() const { return engine::Director::instance().runningScene(); }

    HeadlessGame game;
    NativeBridge* bridge = NativeBridge::getInstance();
};

// The first call finds 1.0 stored, writes 0.9 and starts one action. The second finds 0.9, logs it
// as the current scale and goes no further, so there is one "set" line, one write and still one
// action.
TEST_F(NativeBridgeTest, SameScaleTwiceStoresAndAnimatesOnce) {
    bridge->GameAdsScaleSet(0.9f, 1);
    EXPECT_EQ(scene()->numberOfRunningActions(), 1u);
    bridge->GameAdsScaleSet(0.9f, 1);
    EXPECT_EQ(scene()->numberOfRunningActions(), 1u);

    EXPECT_EQ(shelltest::logCount(game, "Cur View Scale 1.000000"), 1);
    EXPECT_EQ(shelltest::logCount(game, "Cur View Scale 0.900000"), 1);
    EXPECT_EQ(shelltest::logCount(game, "set View Scale 0.900000 = 1"), 1);
    EXPECT_EQ(shelltest::count(game.trace(), {"store", "key", "AdScale"}), 1);
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0.0f), 0.9f);

    // Over 1 s, about the top edge; the width stays.
    game.advance(0.5);
    // Halfway through: 1.0 + (0.9 - 1.0) * 0.5 = 0.95.
    EXPECT_NEAR(scene()->scaleY(), 0.95f, 1e-4f);
    game.advance(0.5);
    EXPECT_FLOAT_EQ(scene()->scaleY(), 0.9f);
    EXPECT_FLOAT_EQ(scene()->scaleX(), 1.0f);
    EXPECT_EQ(scene()->numberOfRunningActions(), 0u);
}

// The reset adds its own action beside the one still running, 1 + 1 = 2; a caller cannot count on
// it to cancel a scale change under way.
TEST_F(NativeBridgeTest, ResetDoesNotStopRunningActions) {
    bridge->GameAdsScaleSet(0.9f, 1);
    bridge->resetGameAdsScale();
    EXPECT_EQ(scene()->numberOfRunningActions(), 2u);
}

// A fresh install before launch: no "AdScale" yet and no scene.
TEST(NativeBridgeFresh, ScaleChangeBeforeAnySceneIsOnlyStored) {
    HeadlessGame fresh;
    // The director is shared by the whole process, so this makes sure that no scene is left from
    // an earlier test.
    ASSERT_EQ(engine::Director::instance().runningScene(), nullptr);
    NativeBridge::getInstance()->GameAdsScaleSet(0.8f, 1);
    EXPECT_FLOAT_EQ(fresh.store().getFloat("AdScale", 0.0f), 0.8f);
    // The first line reads the missing key's default.
    EXPECT_EQ(shelltest::logCount(fresh, "Cur View Scale 0.000000"), 1);
    EXPECT_EQ(shelltest::logCount(fresh, "set View Scale 0.800000 = 1"), 1);
}

// With no stored banner scale the scene keeps its full height instead of collapsing to nothing.
TEST(NativeBridgeFresh, ResetWithoutAStoredScaleKeepsFullHeight) {
    HeadlessGame fresh;
    // A bare scene instead of launch(), after which a scale of 1.0 is already stored and the
    // missing key would go untested.
    engine::Director::instance().runWithScene(engine::Scene::create());
    NativeBridge::getInstance()->resetGameAdsScale();
    // A scale change takes 1 s, so a collapse to zero height would be complete by now.
    fresh.advance(1.0);
    EXPECT_FLOAT_EQ(engine::Director::instance().runningScene()->scaleY(), 1.0f);
}

struct SoundCase {
    const char* name;
    int sound;
    float music;
    float effects;
};

TEST_F(NativeBridgeTest, SoundOnRestoresOnlyWhenThePlayerLeftSoundOn) {
    const SoundCase cases[] = {
        {"sound on", 1, 0.1f, 1.0f},
        {"sound off", 0, 0.0f, 0.0f},
    };
    // SoundOff silences both volumes in either case; SoundOn consults the switch, so with sound 0
    // it leaves them at 0.
    for (const auto& c : cases) {
        sound = c.sound;
        bridge->SoundOff();
        EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f) << c.name;
        EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.0f) << c.name;
        bridge->SoundOn();
        EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), c.music) << c.name;
        EXPECT_FLOAT_EQ(game.audio().effectsVolume(), c.effects) << c.name;
    }
}

} // namespace

namespace {

// The bridge's writes return nothing, so one that does not reach the disk is logged, once a key.
TEST(NativeBridgeStore, AWriteThatDoesNotReachTheDiskIsLoggedOnceAKey) {
    std::string data = (std::filesystem::temp_directory_path() / "glimmoto-unwritten-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so data holds the real directory name from
    // here on.
    ASSERT_NE(mkdtemp(data.data()), nullptr);
    // SQLite keeps its write-ahead log beside the database under the same name plus "-wal"; a
    // directory in that place blocks it.
    std::filesystem::create_directories(data + "/settings.sqlite-wal"); // the journal cannot be opened
    HeadlessGame::Options options;
    options.dataDir = data;
    HeadlessGame game(options);
    game.launch();
    // Three writes of one key and one of another make four failures but only two log lines.
    for (int i = 0; i < 3; ++i)
        NativeBridge::SetUserDefaultBool("isAdLoaded", true);
    NativeBridge::SetUserDefaultFloat("AdScaleRatio", 0.5f);
    auto unwritten = [](const std::string& key) {
        return "settings: \"" + key + "\" is not on disk yet; kept in memory until the store takes it";
    };
    EXPECT_EQ(shelltest::logCount(game, unwritten("isAdLoaded")), 1);
    EXPECT_EQ(shelltest::logCount(game, unwritten("AdScaleRatio")), 1);
    // The default is false, so true can only be the value held in memory.
    EXPECT_TRUE(game.store().getBool("isAdLoaded", false)) << "kept in memory";
    std::filesystem::remove_all(data);
}

} // namespace

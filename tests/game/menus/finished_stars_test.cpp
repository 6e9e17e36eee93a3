// Level select's stars: a job played to its end by real touches is starred on its tile, there and
// after the game starts again over the same data folder, from one key of its own in the store.
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "bridge/settings_keys.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "hosts/common/autoplay.h"
#include "hosts/headless/headless_game.h"
#include "menus/level_screen.h"
#include "toolkit/finished_jobs.h"

namespace {

using headless::HeadlessGame;

// The tiles (in level order) that carry a star, as a player sees level select.
std::vector<int> starredTiles(const HeadlessGame& game) {
    std::vector<int> starred;
    for (int i = 0; i < 5; ++i) {
        const auto tiles = game.findByPicture("LS_Level_" + std::to_string(i + 1) + ".png");
        if (tiles.size() != 1)
            return {-1}; // not level select
        for (engine::Node* child : tiles.front()->children())
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s->pictureFile() == "LS_Star.png") {
                starred.push_back(i);
                break;
            }
    }
    return starred;
}

// From the title, the play button, as a player goes.
void toLevelSelect(HeadlessGame& game) {
    game.advance(2.1);
    auto play = game.findByPicture("MS_play-button.png");
    ASSERT_EQ(play.size(), 1u);
    game.tap(play.front());
    game.advance(0.6);
}

class FinishedStars : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("glimmoto-stars-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        options.dataDir = dir.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    HeadlessGame::Options options;
};

TEST_F(FinishedStars, AJobPlayedToItsEndIsStarredOnItsTileAndStillAfterARestart) {
    {
        HeadlessGame game(options);
        ASSERT_TRUE(game.launch());
        toLevelSelect(game);
        EXPECT_EQ(starredTiles(game), std::vector<int>{}) << "a fresh game has no stars";
        AutoplayBot bot(
            {[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }},
            "CarRepairLevel3");
        for (int frames = 0; frames < 60 * 60 * 10 && bot.beforeFrame(); ++frames)
            game.frames(1);
        ASSERT_FALSE(bot.failed()) << bot.status();
        game.advance(0.5);
        // Back on level select from the level's exit dialog: the star is there already.
        EXPECT_EQ(starredTiles(game), std::vector<int>{1});

        // One write of the new key, when the job was done; every other write is one of the
        // keys the game always had.
        int writes = 0;
        const std::set<std::string> known{
            "AdScale",       "AdScaleRatio",     "isAdLoaded",      "FullScreenAdStatus",
            "isVideoClosed", "isVideoCompleted", "IsVideoComplated"};
        for (const auto& e : game.events("store")) {
            const std::string key = e.str("key").value_or("");
            if (key == settings_keys::kFinishedJobs.name) {
                ++writes;
                EXPECT_EQ(e.raw("value"), "2");
                EXPECT_EQ(e.boolean("written"), true);
            } else {
                EXPECT_TRUE(known.count(key)) << key;
            }
        }
        EXPECT_EQ(writes, 1);
    }
    HeadlessGame again(options);
    ASSERT_TRUE(again.launch());
    toLevelSelect(again);
    EXPECT_EQ(starredTiles(again), std::vector<int>{1});
    // The star is a sticker: the tile still starts its job.
    auto tile = again.findByPicture("LS_Level_1.png");
    ASSERT_EQ(tile.size(), 1u);
    again.tap(tile.front());
    again.advance(0.5);
    ASSERT_NE(again.scene(), nullptr);
    EXPECT_EQ(again.scene()->children().front()->className(), "LoadingScreen");
}

// Whatever the store holds under the key, level select shows only the jobs it names.
TEST_F(FinishedStars, LevelSelectStarsOnlyTheJobsTheStoredSetNames) {
    struct Case {
        const char* what;
        void (*put)(engine::SettingsStore&);
        std::vector<int> starred;
    };
    const Case cases[] = {
        {"nothing stored", [](engine::SettingsStore&) {}, {}},
        {"three jobs",
         [](engine::SettingsStore& s) { s.setInt(settings_keys::kFinishedJobs.name, 0b10101); },
         {0, 2, 4}},
        {"a job the game does not have",
         [](engine::SettingsStore& s) { s.setInt(settings_keys::kFinishedJobs.name, 1 << 30 | 0b1000); },
         {3}},
        {"a negative number",
         [](engine::SettingsStore& s) { s.setInt(settings_keys::kFinishedJobs.name, -1); },
         {}},
        {"words",
         [](engine::SettingsStore& s) { s.setString(settings_keys::kFinishedJobs.name, "tyre,body"); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        HeadlessGame game(options);
        c.put(game.store());
        ASSERT_TRUE(game.launch());
        toLevelSelect(game);
        EXPECT_EQ(starredTiles(game), c.starred);
    }
}

} // namespace

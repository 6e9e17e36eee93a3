// The session recorder: where each line lands among the frames, what goes before what the game
// read, and that the file grows as the session goes on rather than at its end.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "engine/engine_fixture.h"
#include "hosts/common/recorded_ad_kit.h"
#include "hosts/common/recorded_store.h"
#include "hosts/common/scripted_ad_kit.h"
#include "hosts/common/session_recorder.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyCode;
using engine::TouchPhase;

class SessionRecorderTest : public engine::fixtures::EngineTest {
protected:
    std::string text; // everything written out so far
    common::SessionRecorder recorder{{[this](const std::string& t) { text += t; }, [] {}}};

    // One frame as a host runs it; `during` runs inside it, as game code would.
    void frame(const std::function<void()>& during = {}) {
        recorder.frameBegins();
        director().mainLoop();
        if (during)
            during();
        recorder.frameEnded();
    }
    // The opening and the start-up hook, as a host writes them.
    void launch(std::uint32_t seed = 1, engine::Size window = {1024, 768},
                const std::function<void()>& during = {}) {
        recorder.begin(seed, window);
        recorder.beginEvent("launch");
        if (during)
            during();
        recorder.endEvent();
    }
    std::string linesAfterLaunch() const { return text.substr(text.find("launch\n") + 7); }
};

TEST_F(SessionRecorderTest, OpensWithSeedWindowAndLaunch) {
    launch(42, {800, 600});
    recorder.finish();
    EXPECT_NE(text.find("seed 42\nwindow 800x600\nlaunch\n"), std::string::npos) << text;
    EXPECT_EQ(text[0], '#');
}

TEST_F(SessionRecorderTest, InputComesAfterTheFramesRunBeforeItWasQueued) {
    launch();
    frame();
    frame();
    recorder.touch(TouchPhase::Began, 0, {512, 384.5f});
    frame();
    recorder.touch(TouchPhase::Moved, 0, {0.1f, 3});
    recorder.touch(TouchPhase::Ended, 0, {0.1f, 3});
    recorder.key(KeyCode::Back, true); // the game hears the release only
    frame();
    recorder.key(KeyCode::Back, false);
    recorder.key(KeyCode::Menu, false);
    recorder.finish();
    EXPECT_EQ(linesAfterLaunch(), "frames 2\n"
                                  "down 0 512 384.5\n"
                                  "frames 1\n"
                                  "move 0 0.1 3\n"
                                  "up 0 0.1 3\n"
                                  "frames 1\n"
                                  "key back\n");
}

TEST_F(SessionRecorderTest, AdAnswersGoBeforeWhatReadThem) {
    common::ScriptedAdKit kit; // stands for the host's kit
    common::RecordedAdKit recorded(kit, recorder);
    launch();
    frame();
    // Read during a frame: the replay must know it before it runs that frame.
    kit.setAvailable("gameover", true);
    frame([&] { recorded.isAvailable("gameover"); });
    // Read during a callback: before the callback's own line.
    struct Game : platform::AdKitListener {
        common::RecordedAdKit* kit = nullptr;
        void adViewDidReceiveAd(const std::string&) override { kit->bannerHeightInPixels(""); }
        void adViewDidFailToReceiveAdWithError(const std::string&, const std::string&) override {}
        void adViewWillPresentScreen(const std::string&) override {}
        void adViewWillDismissScreen(const std::string&) override {}
        void adViewDidDismissScreen(const std::string&) override {}
        void adViewWillLeaveApplication(const std::string&) override {}
        void reward(const std::string&, const std::string&, double) override {}
    } game;
    game.kit = &recorded;
    recorded.setListener(&game);
    kit.setBannerHeight(50);
    kit.load("home");
    frame([&] { recorded.isAvailable("home"); }); // as `ad load` left it: nothing to say
    frame([&] { recorded.isAvailable("gameover"); });
    kit.fail("home", "no fill\nat all");
    recorder.finish();
    EXPECT_EQ(linesAfterLaunch(), "frames 1\n"
                                  "ad available gameover true\n"
                                  "frames 1\n"
                                  "ad height 50\n"
                                  "ad load home\n"
                                  "frames 2\n"
                                  "ad fail home no fill at all\n");
}

// What the store held before the session (an earlier session's finished jobs) is said where the
// replay's fresh store would answer otherwise; what the session wrote itself needs no word.
TEST_F(SessionRecorderTest, StoreValuesFromEarlierSessionsGoBeforeWhatReadThem) {
    auto held = std::make_unique<engine::MemorySettingsStore>();
    held->setInt("FinishedJobs", 5);
    held->setString("Name", "two words");
    common::RecordedStore store(std::move(held), recorder);
    launch(1, {1024, 768}, [&] {
        EXPECT_EQ(store.getInt("FinishedJobs", 0), 5);
        EXPECT_FALSE(store.getBool("Missing", false)); // the fallback: the replay answers so too
    });
    store.setFloat("AdScale", 0.5f);
    frame([&] {
        EXPECT_EQ(store.getFloat("AdScale", 1.0f), 0.5f); // written this session
        EXPECT_EQ(store.getString("Name", ""), "two words");
        EXPECT_EQ(store.getInt("FinishedJobs", 0), 5); // said once
    });
    recorder.finish();
    EXPECT_NE(text.find("store has FinishedJobs int 5\nlaunch\n"), std::string::npos) << text;
    EXPECT_EQ(linesAfterLaunch(), "store has Name string two words\nframes 1\n");
}

TEST_F(SessionRecorderTest, TheFileGrowsAsThePlayGoesOn) {
    launch();
    frame(); // writes out the launch line
    const std::size_t opened = text.size();
    for (int i = 0; i < 58; ++i)
        frame();
    EXPECT_EQ(text.size(), opened) << "idle frames are written once a second";
    frame();
    EXPECT_EQ(linesAfterLaunch(), "frames 60\n");
    recorder.touch(TouchPhase::Began, 3, {1, 2});
    EXPECT_EQ(linesAfterLaunch(), "frames 60\n") << "held until the frame that dispatches it has run";
    frame();
    EXPECT_EQ(linesAfterLaunch(), "frames 60\ndown 3 1 2\n");
    recorder.windowResized({1024, 768}); // the size it has: nothing to say
    recorder.windowResized({640, 480});
    recorder.finish();
    EXPECT_EQ(linesAfterLaunch(), "frames 60\ndown 3 1 2\nframes 1\nwindow 640x480\n");
}

TEST(SessionFile, IsWrittenOnlyIntoAPlainFileOfItsOwn) {
    const fs::path dir = fs::temp_directory_path() / ("glimmoto-rec-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "other.txt") << "keep me\n";
    fs::create_symlink(dir / "other.txt", dir / "link.sim");
    fs::create_hard_link(dir / "other.txt", dir / "hard.sim");
    std::string why;
    EXPECT_EQ(common::SessionRecorder::toFile((dir / "link.sim").string(), why), nullptr);
    EXPECT_EQ(common::SessionRecorder::toFile((dir / "hard.sim").string(), why), nullptr);
    EXPECT_EQ(common::SessionRecorder::toFile(dir.string(), why), nullptr);
    {
        auto rec = common::SessionRecorder::toFile((dir / "new.sim").string(), why);
        ASSERT_NE(rec, nullptr) << why;
        rec->begin(3, {1024, 768});
        std::stringstream seen;
        seen << std::ifstream(dir / "new.sim").rdbuf();
        EXPECT_NE(seen.str().find("window 1024x768\n"), std::string::npos)
            << "the opening is on disk at once";
    }
    std::stringstream kept;
    kept << std::ifstream(dir / "other.txt").rdbuf();
    EXPECT_EQ(kept.str(), "keep me\n");
    fs::remove_all(dir);
}

} // namespace

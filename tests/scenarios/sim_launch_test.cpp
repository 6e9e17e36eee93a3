// The launch as the trace shows it: the start-up order every host relies on, the first scene,
// and the trace's own promises (a time on every line, a screenshot inside the data dir traced).
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "sim_process.h"

namespace {

using simtest::runScript;

// Index of the first event matching ev and, when given, a key's string value; -1 when none.
long indexOf(const simtest::SimResult& r, const std::string& ev, const std::string& key = "",
             const std::string& value = "") {
    // The first match counts, so the order checks compare where each kind of event first appears.
    // An empty key skips the value test and matches on ev alone.
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const auto& e = r.events[i];
        if (e.ev() == ev && (key.empty() || e.str(key) == value))
            return static_cast<long>(i);
    }
    return -1;
}

TEST(SimLaunch, RunsTheStartUpSequenceInOrder) {
    auto r = runScript("launch\nadvance 0.5\necho done");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.of("error").empty()) << ::testing::PrintToString(r.lines);

    long startupLog = indexOf(r, "log", "channel", "android");
    long adScale = indexOf(r, "store", "key", "AdScale");
    long musicVolume = indexOf(r, "audio", "op", "musicVolume");
    long music = indexOf(r, "audio", "op", "music");
    long adInit = indexOf(r, "ad", "op", "init");
    long listener = indexOf(r, "ad", "op", "listener");
    long scene = indexOf(r, "scene");
    // Two checks for presence are enough: a missing event has index -1, and in a strictly rising
    // chain that starts at 0 or more, no later index can be -1.
    ASSERT_GE(startupLog, 0);
    ASSERT_GE(adScale, 0);
    EXPECT_LT(startupLog, adScale);
    EXPECT_LT(adScale, musicVolume);
    EXPECT_LT(musicVolume, music);
    EXPECT_LT(music, adInit);
    EXPECT_LT(adInit, listener);
    EXPECT_LT(listener, scene);

    EXPECT_EQ(r.events[static_cast<std::size_t>(adScale)].raw("value"), "1");
    EXPECT_EQ(r.events[static_cast<std::size_t>(music)].str("file"), "Cargamesound.mp3");
    EXPECT_EQ(r.events[static_cast<std::size_t>(music)].boolean("loop"), true);
    EXPECT_EQ(r.events[static_cast<std::size_t>(musicVolume)].raw("volume"), "0.1");
    EXPECT_EQ(r.events[static_cast<std::size_t>(scene)].str("name"), "MainScreen");

    // The two placements are cached in this order.
    std::vector<std::string> cached;
    for (const auto& e : r.of("ad"))
        if (e.str("op") == "cache")
            cached.push_back(e.str("name").value_or(""));
    // The size is asserted before cached[0] and cached[1] are read; further cache events may
    // follow and are not checked.
    ASSERT_GE(cached.size(), 2u);
    EXPECT_EQ(cached[0], "gameover");
    EXPECT_EQ(cached[1], "home");

    // Every line has a game time; the clock only moves forward.
    double last = 0;
    // Equal times pass, since several events can fall in one frame.
    for (const auto& e : r.events) {
        ASSERT_TRUE(e.num("t")) << e.line();
        EXPECT_GE(*e.num("t"), last) << e.line();
        last = *e.num("t");
    }
    // Launch takes no game time, so the clock goes from zero to 0.5 with the advance alone.
    EXPECT_DOUBLE_EQ(r.of("echo").back().t(), 0.5);
}

struct WindowCase {
    const char* window;
    const char* design;
};

class SimLaunchWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SimLaunchWindow, PicksTheDesignSizeFromTheWindowShape) {
    auto r = runScript("launch", {"--window", GetParam().window});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto at = indexOf(r, "director", "op", "designSize");
    ASSERT_GE(at, 0) << ::testing::PrintToString(r.lines);
    // The size is compared as JSON text, so the design strings must be written without spaces.
    EXPECT_EQ(r.events[static_cast<std::size_t>(at)].raw("size"), GetParam().design);
}

// Width above height picks 1024 by 768 whatever the ratio: 1920x1080 gets the same size as
// 1024x768. The square 700x700 falls on the portrait side, so equal sides don't count as
// landscape.
INSTANTIATE_TEST_SUITE_P(Windows, SimLaunchWindow,
                         ::testing::Values(WindowCase{"1024x768", "[1024,768]"},
                                           WindowCase{"1920x1080", "[1024,768]"},
                                           WindowCase{"600x800", "[768,1024]"},
                                           WindowCase{"700x700", "[768,1024]"}));

TEST(SimLaunch, AlertAnswersReachTheDialogTheyName) {
    // Two exit dialogs from the title screen; "No" to the newest, then "Yes" to the first by id.
    auto r = runScript("launch\nadvance 3\nkey back\nframes 2\nkey back\nframes 2\n"
                       "alert -2\nframes 2\nalert -1 1\nframes 2\nalert -1");
    // In an alert line the button code comes first and the dialog id second: -2 is "No", -1 is
    // "Yes", and alert -1 1 means "Yes" to dialog 1. Without an id the newest open dialog is
    // meant, here number 2. The frames 2 lines let the game run between one key or answer and the
    // next.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto alerts = r.of("alert");
    ASSERT_EQ(alerts.size(), 2u) << ::testing::PrintToString(r.lines);
    EXPECT_EQ(alerts[0].str("id"), "1");
    EXPECT_EQ(alerts[1].str("id"), "2");
    EXPECT_EQ(alerts[0].str("return"), "Yes");
    long close = indexOf(r, "host", "method", "GameClose");
    ASSERT_GE(close, 0) << ::testing::PrintToString(r.lines);
    // ()V is the JNI signature of a method with no arguments and no result.
    EXPECT_EQ(r.events[static_cast<std::size_t>(close)].str("signature"), "()V");
    // Both dialogs are answered, so the last line finds none open.
    auto errors = r.of("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].str("line"), "alert -1");
}

TEST(SimLaunch, BackgroundFreezesGameTimeAndKeepsTheMusic) {
    auto r =
        runScript("launch\nadvance 1\nbackground\nadvance 2\necho away\nforeground\nadvance 0.5\necho back");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Both events must exist before their order is compared; a missing stop would have index -1
    // and seem to come first.
    ASSERT_GE(indexOf(r, "director", "op", "stopAnimation"), 0);
    ASSERT_GE(indexOf(r, "director", "op", "startAnimation"), 0);
    EXPECT_LT(indexOf(r, "director", "op", "stopAnimation"), indexOf(r, "director", "op", "startAnimation"));
    auto echoes = r.of("echo");
    ASSERT_EQ(echoes.size(), 2u);
    // The 2 seconds asked for in the background add nothing: the clock stands at 1.0 at the first
    // echo, and 0.5 more makes 1.5.
    EXPECT_DOUBLE_EQ(echoes[0].t(), 1.0);
    EXPECT_DOUBLE_EQ(echoes[1].t(), 1.5);
    EXPECT_EQ(indexOf(r, "audio", "op", "stopMusic"), -1);
}

TEST(SimLaunch, DumpShowsTheTitleScreenTree) {
    auto r = runScript("launch\nadvance 1\ndump");
    auto dumps = r.of("dump");
    ASSERT_EQ(dumps.size(), 1u);
    std::map<std::string, std::string, std::less<>> tree;
    // parseJsonObject splits one level: the values stay JSON text, which is why kind is decoded
    // and children is searched as text for the nested class.
    ASSERT_TRUE(headless::parseJsonObject(dumps[0].raw("tree"), tree)) << dumps[0].line();
    EXPECT_EQ(headless::decodeJsonString(tree["kind"]), "Scene");
    EXPECT_NE(tree["children"].find("\"class\":\"MainScreen\""), std::string::npos);
    for (const char* key : {"pos", "anchor", "size", "scale", "box", "opacity", "visible", "actions"})
        EXPECT_TRUE(tree.count(key)) << key;
}

TEST(SimLaunch, ScreenshotsInsideTheDataDirAreTraced) {
    auto dir = std::filesystem::temp_directory_path() / ("glimmoto-shot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The path is given in full, yet the trace reports it relative to the data dir. The shots
    // folder does not exist beforehand; the sim makes it.
    auto r = runScript("launch\nadvance 0.5\nscreenshot " + (dir / "shots/title.png").string(),
                       {"--data", dir.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.of("error").empty()) << ::testing::PrintToString(r.lines);
    auto files = r.of("file");
    auto it = std::find_if(files.begin(), files.end(),
                           [](const auto& e) { return e.str("path") == "shots/title.png"; });
    ASSERT_NE(it, files.end()) << ::testing::PrintToString(r.lines);
    // The traced size has to match the finished file, so the folder may be removed only after this
    // line.
    EXPECT_EQ(it->num("bytes"), static_cast<double>(std::filesystem::file_size(dir / "shots/title.png")));
    std::filesystem::remove_all(dir);
}

TEST(SimLaunch, ScreenshotEverySavesNumberedShotsWhileAdvancing) {
    auto dir = std::filesystem::temp_directory_path() / ("glimmoto-every-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto r = runScript("launch\nadvance 1.0", {"--screenshot-every", "0.5", dir.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One second at 0.5 per shot gives two files. A shot taken at time zero as well would make a
    // third.
    EXPECT_TRUE(std::filesystem::exists(dir / "shot-0001.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shot-0002.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "shot-0003.png"));
    std::filesystem::remove_all(dir);
}

} // namespace

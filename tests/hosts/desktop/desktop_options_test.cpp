/*
 * Pins down how the desktop command line turns into settings. The parsing tests hand parseOptions
 * a list of words without the program name and read back the options with an error text, which is
 * empty when the list was accepted. They cover defaults, options that switch on others, pairs that
 * exclude each other, and refused values. The last test checks how defaultDataDir picks a folder
 * from environment variables, which belong to the whole process and so must not leak into other
 * tests.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include "hosts/desktop/desktop_options.h"

namespace desktop {
namespace {

TEST(DesktopOptions, DefaultsToA1024By768WindowWithNoBot) {
    ParsedOptions p = parseOptions({});
    EXPECT_TRUE(p.error.empty());
    EXPECT_EQ(p.options.windowWidth, 1024);
    EXPECT_EQ(p.options.windowHeight, 768);
    EXPECT_FALSE(p.options.autoplay);
    EXPECT_FALSE(p.options.headless);
    // Minus one means that no frame count was given.
    EXPECT_EQ(p.options.frames, -1);
}

TEST(DesktopOptions, ReadsEveryOption) {
    ParsedOptions p =
        parseOptions({"--window", "640x480", "--fullscreen", "--data", "/tmp/d", "--assets", "/tmp/a",
                      "--seed", "42", "--frames", "90", "--print-scene-events", "--screenshots", "/tmp/s"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.windowWidth, 640);
    EXPECT_EQ(p.options.windowHeight, 480);
    EXPECT_TRUE(p.options.fullscreen);
    EXPECT_EQ(p.options.dataDir, "/tmp/d");
    EXPECT_EQ(p.options.assetsDir, "/tmp/a");
    // Reading an empty optional is undefined, so the test stops here if the seed was not stored.
    ASSERT_TRUE(p.options.seed.has_value());
    EXPECT_EQ(*p.options.seed, 42u);
    EXPECT_EQ(p.options.frames, 90);
    EXPECT_TRUE(p.options.printSceneEvents);
    EXPECT_EQ(p.options.screenshotsDir, "/tmp/s");
}

TEST(DesktopOptions, HeadlessMeansTheBotPlays) {
    ParsedOptions p = parseOptions({"--headless"});
    EXPECT_TRUE(p.options.headless);
    // Nobody can touch a game without a window, so this one option has to bring the bot along.
    EXPECT_TRUE(p.options.autoplay);
}

TEST(DesktopOptions, OneLevelMeansTheBotPlaysItAlone) {
    ParsedOptions p =
        parseOptions({"--level", "EngineView", "--no-culling", "--full-redraw", "--no-still-layers"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.level, "EngineView");
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_FALSE(p.options.culling);
    EXPECT_FALSE(p.options.partialRedraw);
    EXPECT_FALSE(p.options.stillLayers);
    // These three are on unless switched off. Without checking the defaults too, fields that were
    // stuck at false would pass.
    EXPECT_TRUE(parseOptions({}).options.culling);
    EXPECT_TRUE(parseOptions({}).options.partialRedraw);
    EXPECT_TRUE(parseOptions({}).options.stillLayers);
}

TEST(DesktopOptions, RejectsBadValuesWithAMessage) {
    // Among the sizes, "1024" and "12x" lack a height, "0x768" has no width and "20000x10" is too
    // wide. The seed 99999999999 is more than 32 bits can hold (4294967295). MainScreen is a real
    // scene but not a level to play, and an option at the end of the list lacks its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "1024"},
        {"--window", "0x768"},
        {"--window", "-5x10"},
        {"--window", "20000x10"},
        {"--window", "12x"},
        {"--window"},
        {"--seed", "abc"},
        {"--seed", "-1"},
        {"--seed", "99999999999"},
        {"--frames", "-3"},
        {"--frames", "1.5"},
        {"--level", "MainScreen"},
        {"--level"},
        {"--data"},
        {"--bogus"},
        {"play"},
    };
    for (const auto& args : bad) {
        ParsedOptions p = parseOptions(args);
        // No row is empty, so front() is valid; the second word is printed only where there is
        // one.
        EXPECT_FALSE(p.error.empty())
            << "accepted: " << args.front() << (args.size() > 1 ? " " + args[1] : "");
    }
}

TEST(DesktopOptions, RecordTraceAndReplayNameTheirFiles) {
    ParsedOptions p = parseOptions({"--record", "/tmp/s.sim", "--trace", "/tmp/s.trace"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.recordFile, "/tmp/s.sim");
    EXPECT_EQ(p.options.traceFile, "/tmp/s.trace");
    // Each call returns a fresh result, so the recording options above play no part in this one.
    p = parseOptions({"--replay", "/tmp/s.sim", "--unpaced"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.replayFile, "/tmp/s.sim");
    // A replay's touches are the recording's: the bot may not play as well.
    for (const char* bot : {"--autoplay", "--headless"})
        EXPECT_FALSE(parseOptions({"--replay", "/tmp/s.sim", bot}).error.empty()) << bot;
    EXPECT_FALSE(parseOptions({"--record"}).error.empty());
}

TEST(DesktopOptions, TinyAndPortraitWindowsAreAllowed) {
    // The separator may be a capital too: "300X200" gives 300 by 200.
    for (auto [text, w, h] :
         {std::tuple{"1x1", 1, 1}, std::tuple{"768x1024", 768, 1024}, std::tuple{"300X200", 300, 200}}) {
        ParsedOptions p = parseOptions({"--window", text});
        ASSERT_TRUE(p.error.empty()) << text;
        EXPECT_EQ(p.options.windowWidth, w);
        EXPECT_EQ(p.options.windowHeight, h);
    }
}

TEST(DesktopOptions, DataFolderFollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. From here on the
    // two pointers are only tested for null.
    std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/kid", 1);
    // The XDG folder gets the game's name directly; under HOME, .local/share comes in between.
    EXPECT_EQ(defaultDataDir(), "/xdg/data/glimmoto");
    // A relative XDG_DATA_HOME is invalid and ignored.
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(defaultDataDir(), "/home/kid/.local/share/glimmoto");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultDataDir(), "/home/kid/.local/share/glimmoto");

    // The variable is unset at this point, so nothing is left to do if it was unset to begin with.
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (savedHome)
        ::setenv("HOME", home.c_str(), 1);
}

} // namespace
} // namespace desktop

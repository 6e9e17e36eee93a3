/*
 * Checks the engine's base services: seeded random draws, the two log channels and the lookup of
 * files. Seed and log sink are global state, so each test sets the one it depends on before using
 * it.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "engine/base/file_paths.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

namespace engine {
namespace {

TEST(Random, OneSeedRepeatsTheTwisterAndTheCLibrary) {
    // Draws from randomInt, randomC and the raw engine in a fixed order, so one comparison shows
    // that seedRandom restarts all of them.
    auto draw = [] {
        std::vector<long> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(randomInt(1, 6));
        out.push_back(randomC());
        out.push_back(long(randomEngine()()));
        return out;
    };
    seedRandom(42);
    const auto first = draw();
    seedRandom(42);
    EXPECT_EQ(draw(), first);
    seedRandom(43);
    EXPECT_NE(draw(), first);

    for (int i = 0; i < 200; ++i) {
        const int v = randomInt(6, 1); // either order of bounds
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
    }
    EXPECT_EQ(randomInt(3, 3), 3);
}

TEST(Log, DefaultSinkNamesTheChannel) {
    // A null sink brings back the default one, which writes to stderr.
    setLogSink(nullptr);
    ::testing::internal::CaptureStderr();
    log("Cur View Scale %f", 1.0);
    androidLog("main", "hello");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[engine] Cur View Scale 1.000000\n[android/main] hello\n");
    EXPECT_EQ(formatString("%s=%d", "set View Scale", 3), "set View Scale=3");
}

TEST(Log, ASinkReceivesEveryLine) {
    std::vector<std::string> lines;
    setLogSink([&](LogChannel channel, std::string_view tag, std::string_view text) {
        lines.push_back((channel == LogChannel::Engine ? "E:" : "A:") + std::string(tag) + ":" +
                        std::string(text));
    });
    log("nativeAlert showing %s", "exit");
    androidLog("ads", "loaded");
    // The sink holds a reference to the local lines, so it has to go before the test returns.
    setLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"E:engine:nativeAlert showing exit", "A:ads:loaded"}));
}

TEST(FilePaths, WritableDirectoryEndsWithASlash) {
    FilePaths paths;
    paths.setWritableDirectory("/tmp/data");
    // A missing slash is added and an existing one is not doubled, so callers can append a file
    // name directly.
    EXPECT_EQ(paths.writableDirectory(), "/tmp/data/");
    paths.setWritableDirectory("/tmp/data/");
    EXPECT_EQ(paths.writableDirectory(), "/tmp/data/");
    EXPECT_EQ(paths.locate("anything.png"), ""); // no roots, nothing found
}

} // namespace
} // namespace engine

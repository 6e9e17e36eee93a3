// A recording read back for the window's replay: the opening lines, every later line with the
// frame it comes before, and a clear reason for a file that is no recorded session.
#include <gtest/gtest.h>
#include <sstream>

#include "hosts/common/replay_script.h"

namespace {

std::optional<common::ReplayScript> read(const std::string& text, std::string& why) {
    std::istringstream in(text);
    return common::ReplayScript::read(in, why);
}

TEST(ReplayScript, ReadsTheOpeningAndCountsFramesToEachLine) {
    std::string why;
    auto script = read("# a comment\nseed 42\nwindow 800x600\nstore has FinishedJobs int 3\nlaunch\n"
                       "frames 60\ndown 0 1 2\n\nframes 2\nup 0 1 2\nadvance 0.5\nkey back\r\nframes 10\n",
                       why);
    ASSERT_TRUE(script) << why;
    EXPECT_EQ(script->seed, 42u);
    ASSERT_TRUE(script->window);
    EXPECT_EQ(script->window->width, 800);
    ASSERT_EQ(script->setup.size(), 1u);
    EXPECT_EQ(script->setup[0].line, "store has FinishedJobs int 3");
    ASSERT_EQ(script->steps.size(), 3u);
    EXPECT_EQ(script->steps[0].frame, 60u);
    EXPECT_EQ(script->steps[0].lineNumber, 7);
    EXPECT_EQ(script->steps[1].frame, 62u);
    EXPECT_EQ(script->steps[2].frame, 92u); // half a second is 30 frames
    EXPECT_EQ(script->steps[2].line, "key back");
    EXPECT_EQ(script->frames, 102u);
}

TEST(ReplayScript, SaysWhyAFileIsNoRecordedSession) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (const auto& [text, expected] :
         {Case{"", "no launch line"}, Case{"down 0 1 1\nlaunch\n", "line 1"},
          Case{"seed many\nlaunch\n", "not a seed"}, Case{"window 0x0\nlaunch\n", "not a window size"},
          Case{"launch\nframes -3\n", "not a stretch of frames"},
          Case{"launch\nadvance soon\n", "not a stretch of frames"},
          Case{"launch\nframes 999999999999\n", "not a stretch of frames"}}) {
        std::string why;
        EXPECT_FALSE(read(text, why)) << text;
        EXPECT_NE(why.find(expected), std::string::npos) << text << ": " << why;
    }
}

} // namespace

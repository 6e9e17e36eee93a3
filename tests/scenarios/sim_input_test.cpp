// glimmoto-sim as a driver sees it: bad lines are reported and skipped, the output is always
// valid JSON, and interactive input gets its answer before the next line is written.
#include <filesystem>
#include <gtest/gtest.h>

#include "sim_process.h"

namespace {

using simtest::runScript;
using simtest::SimProcess;

struct BadLine {
    const char* setup; // lines run first (they must not fail)
    const char* line;
    const char* why; // part of the reason
};

class SimBadInput : public ::testing::TestWithParam<BadLine> {};

// The script is the setup, the bad line and a closing echo. Exactly one error must come out,
// carrying the line as it was typed, and the echo after it shows that the run went on. The exit
// code stays 0, so a driver has to look for error events to notice a bad line.
TEST_P(SimBadInput, ReportsTheLineAndGoesOn) {
    const BadLine& c = GetParam();
    // With an empty setup the script opens with a blank line. The runner skips those without
    // output, so the count of one error below still holds.
    auto r = runScript(std::string(c.setup) + "\n" + c.line + "\necho after");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto errors = r.of("error");
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(r.lines);
    EXPECT_EQ(errors[0].str("line"), c.line);
    EXPECT_NE(errors[0].str("why").value_or("").find(c.why), std::string::npos) << errors[0].line();
    ASSERT_FALSE(r.of("echo").empty());
    EXPECT_EQ(r.of("echo").back().str("text"), "after");
}

// Several rows sit just past a limit. 4294967296 is 2^32, one more than the largest unsigned
// 32-bit number, and 99999999999 is beyond the signed limit of 2147483647. 1e60 is a fine double
// but too big for a float, whose largest value is about 3.4e38, and it is reported as not a
// number. The cancel row lifts touch 7 first, so the id was known once but is no longer down.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimBadInput,
    ::testing::Values(
        BadLine{"", "frobnicate 3", "unknown command"}, BadLine{"", "advance abc", "not a number"},
        BadLine{"", "advance 1s", "not a number"}, BadLine{"", "advance nan", "not a number"},
        BadLine{"", "advance inf", "not a number"}, BadLine{"", "advance -1", "negative"},
        BadLine{"", "advance 1e300", "too long"}, BadLine{"", "frames 99999999999", "too long"},
        BadLine{"", "advance", "wrong number of arguments"},
        BadLine{"", "advance 1 2", "wrong number of arguments"},
        BadLine{"", "frames 1.5", "not a whole number"}, BadLine{"", "up 7 10 10", "not down"},
        BadLine{"", "move 7 10 10", "not down"}, BadLine{"down 7 1 1\nup 7 1 1", "cancel 7 1 1", "not down"},
        BadLine{"down 1 5 5", "down 1 6 6", "already down"},
        BadLine{"", "down 1 5", "wrong number of arguments"}, BadLine{"", "down x 5 5", "not a touch id"},
        BadLine{"", "down 1 5 y", "not a number"}, BadLine{"", "key home", "unknown key"},
        BadLine{"", "key", "wrong number of arguments"}, BadLine{"", "alert -1", "no open dialog"},
        BadLine{"", "alert yes", "not a button code"},
        BadLine{"", "host callFrobnicate", "unknown host callback"},
        BadLine{"", "host callScaleMyView", "wrong number of arguments"},
        BadLine{"", "host callSetRewardedVideoClosed maybe", "not true or false"},
        BadLine{"", "ad load", "wrong number of arguments"},
        BadLine{"", "ad explode home", "unknown ad event"}, BadLine{"", "ad height -3", "not a pixel height"},
        BadLine{"", "ad reward rewarded coins lots", "not a number"},
        BadLine{"", "store set Key int 1.5", "not a 32-bit whole number"},
        BadLine{"", "store set Key int 99999999999", "not a 32-bit whole number"},
        BadLine{"", "store set Key bool yes", "not true or false"},
        BadLine{"", "store set Key float 1e60", "not a number"},
        BadLine{"", "store get Key double", "unknown type"},
        BadLine{"", "store put Key int", "unknown store operation"},
        BadLine{"", "dump now", "wrong number of arguments"}, BadLine{"", "seed -1", "not a seed"},
        BadLine{"", "seed 4294967296", "not a seed"}, BadLine{"", "seed", "wrong number of arguments"},
        BadLine{"", "window 0x768", "not a window size"}, BadLine{"", "window big", "not a window size"},
        BadLine{"", "ad available home maybe", "not true or false"},
        BadLine{"", "ad available home", "wrong number of arguments"},
        BadLine{"", "store has Key int many", "not a 32-bit whole number"},
        BadLine{"", "store has Key int", "wrong number of arguments"}));

// A recorded session says in lines what the command line says for a script: a seed or a window
// given either way plays the same game.
TEST(SimSessionLines, SayWhatTheOptionsSay) {
    // The tap is held for one frame between down and up. The closing dump puts the scene tree into
    // the output, so a difference in the scene shows up even where no event reports it.
    const std::string play = "launch\nadvance 4\ndown 0 400 300\nframes 1\nup 0 400 300\nadvance 1\ndump";
    struct Case {
        std::vector<std::string> options;
        std::string lines;
    };
    for (const auto& [options, lines] :
         {Case{{"--seed", "77"}, "seed 77"}, Case{{"--window", "800x600"}, "window 800x600"}}) {
        // The same play runs twice, once set up by options and once by a line placed ahead of
        // launch.
        auto byOption = runScript(play, options);
        auto byLine = runScript(lines + "\n" + play);
        ASSERT_EQ(byOption.exitCode, 0) << byOption.err;
        EXPECT_TRUE(byLine.of("error").empty()) << ::testing::PrintToString(byLine.lines);
        // Whole outputs are compared, so a seed or window line that printed something of its own
        // would already make the two differ.
        EXPECT_EQ(byLine.lines, byOption.lines) << lines;
    }
    // Another seed or window is another game (the title's wobble, the scale of the touch).
    EXPECT_NE(runScript("seed 78\n" + play).lines, runScript("seed 77\n" + play).lines);
}

TEST(SimSessionLines, StoreHasPutsAValueThereWithoutATraceLine) {
    // The string value runs to the end of the line, so "two words" needs no quotes.
    auto r = runScript(
        "store has FinishedJobs int 5\nstore has Name string two words\nstore get FinishedJobs int\n"
        "store get Name string");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto store = r.of("store");
    // Four store lines ran but two events came out, both from the gets. The values they report
    // show that the silent lines did take effect.
    ASSERT_EQ(store.size(), 2u) << ::testing::PrintToString(r.lines);
    EXPECT_EQ(store[0].str("op"), "get");
    EXPECT_EQ(store[0].num("value"), 5);
    EXPECT_EQ(store[1].str("value"), "two words");
}

TEST(SimSessionLines, AdAvailableSetsTheAnswerWithoutACallback) {
    // The answer is set before launch so that it is in place for the game's first question. It is
    // then turned to false, so a later question would add a second entry to the answers.
    auto r = runScript("ad available home true\nlaunch\nad available home false\nadvance 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto asked = r.of("ad");
    std::vector<bool> answers;
    // Events of kind "ad" are narrowed to questions about the home ad, because another op or name
    // would upset the count below.
    for (const auto& e : asked)
        if (e.str("op") == "available" && e.str("name") == "home")
            answers.push_back(e.boolean("value").value_or(false));
    ASSERT_FALSE(answers.empty());
    EXPECT_TRUE(answers.front()) << "the first answer is the one the line set";
    // The banner is shown at once; no receive callback made the game ask again.
    EXPECT_EQ(answers.size(), 1u);
}

// Five script lines give one event: the empty line, the line of spaces and both comments leave
// nothing behind, not even an error.
TEST(SimInput, BlankLinesAndCommentsAreSkipped) {
    auto r = runScript("\n   \n# a comment\n  # indented comment\necho done");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.events.size(), 1u) << ::testing::PrintToString(r.lines);
    EXPECT_EQ(r.events[0].ev(), "echo");
}

TEST(SimInput, EveryLineIsValidJsonWhateverTheInput) {
    // Quotes, backslashes, control characters and bytes that are not UTF-8.
    std::string nasty = "say \"hi\" \\ back\x01slash \xff\xfe end \xe2\x82\xac";
    // The same bytes go in twice, as the text of an echo and as a command of their own. That
    // covers both places where input is copied into the output, the echo's text and the error's
    // line.
    auto r = runScript("echo " + nasty + "\n" + nasty);
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.events.size(), 2u);
    for (const auto& e : r.events)
        EXPECT_FALSE(e.ev().empty()) << "unreadable line: " << e.line();
    auto text = r.of("echo")[0].str("text");
    ASSERT_TRUE(text);
    // Twelve characters reach just past the backslash to the b of "back". Quotes and backslash
    // must therefore have been escaped once on the way out and come back single after parsing.
    EXPECT_EQ(text->substr(0, 12), "say \"hi\" \\ b");
    EXPECT_NE(text->find("\x01"), std::string::npos);
    EXPECT_EQ(text->find("\xff"), std::string::npos);         // replaced, not passed through
    EXPECT_NE(text->find("\xe2\x82\xac"), std::string::npos); // real UTF-8 kept
    EXPECT_EQ(r.of("error")[0].str("why"), "unknown command");
}

// A script that cannot be opened ends the run with 2 and an empty stdout, and the reason goes to
// stderr with the file's name. A bad line inside a script is different: it leaves the exit code at
// 0.
TEST(SimInput, MissingScriptFileExitsWithTwo) {
    SimProcess sim({"/nonexistent/dir/none.sim"});
    ASSERT_TRUE(sim.started());
    std::vector<std::string> lines;
    std::string err;
    EXPECT_EQ(sim.finish(lines, err), 2);
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(err.find("none.sim"), std::string::npos) << err;
}

TEST(SimInput, BadOptionsExitWithTwo) {
    // The first set spells out its type because the list takes its element type from it; the bare
    // braces after it are then converted to the same type.
    for (std::vector<std::string> args : {std::vector<std::string>{"--window", "big", "-"},
                                          {"--seed", "-4", "-"},
                                          {"--frobnicate", "-"},
                                          {"--screenshot-every", "0", "/tmp", "-"}}) {
        SimProcess sim(args);
        std::vector<std::string> lines;
        std::string err;
        EXPECT_EQ(sim.finish(lines, err), 2) << args[0];
        EXPECT_FALSE(err.empty());
    }
}

// Input stays open while the answers are read, so a runner that held its output back until the end
// of input would fail here.
TEST(SimInteractive, EachLineIsAnsweredBeforeTheNextIsWritten) {
    SimProcess sim({"-"});
    ASSERT_TRUE(sim.started());

    sim.writeLine("dump");
    auto dump = sim.readLine();
    ASSERT_TRUE(dump);
    headless::TraceEvent d(*dump);
    EXPECT_EQ(d.ev(), "dump");
    EXPECT_EQ(d.raw("tree"), "null"); // nothing launched yet

    // Running frames prints nothing here, so the next line read must be the echo. Its time shows
    // that the six frames ran before it was answered.
    sim.writeLine("frames 6");
    sim.writeLine("echo one");
    auto one = sim.readLine();
    ASSERT_TRUE(one);
    headless::TraceEvent e(*one);
    EXPECT_EQ(e.str("text"), "one");
    EXPECT_DOUBLE_EQ(e.t(), 0.1); // six frames of 1/60 s

    sim.writeLine("bogus");
    auto err = sim.readLine();
    ASSERT_TRUE(err);
    EXPECT_EQ(headless::TraceEvent(*err).ev(), "error");

    // Whatever was not read yet lands in rest. It must be empty, so none of the commands above
    // wrote a second line.
    std::vector<std::string> rest;
    std::string stderrText;
    EXPECT_EQ(sim.finish(rest, stderrText), 0);
    EXPECT_TRUE(rest.empty());
}

TEST(SimStore, ValuesSurviveARestartInTheSameDataDir) {
    // The process id keeps test runs going on at the same time out of each other's folder. The
    // folder is removed first because an id can come round again, and old values would then be
    // found in it.
    auto dir = std::filesystem::temp_directory_path() / ("glimmoto-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto first =
        runScript("store set Lives int 42\nstore set Name string two words\nstore set Gain float 0.1",
                  {"--data", dir.string()});
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.of("store").size(), 3u);
    // The raw JSON text is compared, not a number. A float 0.1 widened to double would print as
    // 0.10000000149011612, so this checks that the value is written in its short float form.
    EXPECT_EQ(first.of("store")[2].raw("value"), "0.1");

    // The second run shares nothing with the first but the data folder. Missing was never stored,
    // and reading it as a bool gives false, not an error.
    auto second =
        runScript("store get Lives int\nstore get Name string\nstore get Gain float\nstore get Missing bool",
                  {"--data", dir.string()});
    auto got = second.of("store");
    ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(second.lines);
    EXPECT_EQ(got[0].num("value"), 42);
    EXPECT_EQ(got[1].str("value"), "two words");
    EXPECT_EQ(got[2].raw("value"), "0.1");
    EXPECT_EQ(got[3].boolean("value"), false);
    std::filesystem::remove_all(dir);
}

} // namespace

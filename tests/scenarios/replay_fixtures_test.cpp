// The recorded sessions in tests/replays, one a level: each replays headless to the very trace
// and final scene its recording left (tests/replays/NAME.trace, log lines aside). One that no
// longer does names the first frame where the two part. GLIMMOTO_UPDATE_REPLAYS=1 writes the
// replay's own trace as the new expectation, for a change to the game that is meant.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "sim_process.h"
#include "trace_parting.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(GLIMMOTO_SOURCE_DIR) / "tests" / "replays";

std::vector<std::string> recordedSessions() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kReplays, ec))
        if (entry.path().extension() == ".sim")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class RecordedSession : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedSession, ReplaysToTheSameTraceAndScene) {
    const fs::path script = kReplays / (GetParam() + ".sim");
    const fs::path expected = kReplays / (GetParam() + ".trace");
    std::stringstream text;
    text << std::ifstream(script).rdbuf();
    ASSERT_FALSE(text.str().empty()) << script;
    // The recording as it was written, then where it ended, as the window's trace closes.
    const fs::path played = fs::temp_directory_path() / ("glimmoto-replay-" + GetParam() + ".sim");
    std::ofstream(played) << text.str() << "dump\n";
    simtest::SimProcess sim({played.string()});
    ASSERT_TRUE(sim.started());
    std::vector<std::string> lines;
    std::string err;
    const int code = sim.finish(lines, err);
    fs::remove(played);
    ASSERT_EQ(code, 0) << err;
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"ev\":\"dump\""), std::string::npos) << "no dump at the end";
    for (const auto& line : lines)
        EXPECT_EQ(line.find("\"ev\":\"error\""), std::string::npos) << line;

    if (std::getenv("GLIMMOTO_UPDATE_REPLAYS")) {
        std::ofstream out(expected);
        for (const auto& line : lines)
            out << line << "\n";
        GTEST_SKIP() << "wrote " << expected;
    }
    const auto recorded = tracetest::withoutLogs(readLines(expected));
    ASSERT_FALSE(recorded.empty()) << "no recorded trace at " << expected;
    if (auto parting = tracetest::firstParting(recorded, tracetest::withoutLogs(lines)))
        FAIL()
            << GetParam() << ": " << *parting
            << "\n(a change to the game meant to change this: scripts/record-replays.sh records the sessions"
               " again)";
}

INSTANTIATE_TEST_SUITE_P(Replays, RecordedSession, ::testing::ValuesIn(recordedSessions()),
                         [](const auto& each) { return each.param; });

} // namespace

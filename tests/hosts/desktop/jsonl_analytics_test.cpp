/*
 * Checks the analytics log against real files: events are appended as one JSON object per line,
 * and an unwritable path costs a single log message.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/base/log.h"
#include "hosts/desktop/jsonl_analytics.h"

namespace desktop {
namespace {

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

TEST(JsonlAnalytics, AppendsOneJsonLinePerEventAcrossRuns) {
    namespace fs = std::filesystem;
    const std::string path =
        (fs::temp_directory_path() / ("glimmoto-analytics-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    fs::remove(path);
    // This temporary is destroyed at the end of the statement, so the second writer opens a file
    // that the first has finished with.
    JsonlAnalytics(path).logEvent("MainScreen",
                                  {{platform::kItemId, "LId5"}, {platform::kItemName, "MainScreen"}});
    JsonlAnalytics second(path); // a later run adds to the file
    // A line break written unescaped would split this event in two and break the line count below.
    second.logEvent("Level \"1\"\n", {});
    auto lines = readLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"event":"MainScreen","params":{"item_id":"LId5","item_name":"MainScreen"}})");
    EXPECT_EQ(lines[1], R"({"event":"Level \"1\"\n","params":{}})");
    fs::remove(path);
}

TEST(JsonlAnalytics, AFileThatCannotBeWrittenLosesTheEventButNotTheGame) {
    std::vector<std::string> logged;
    engine::setLogSink(
        [&](engine::LogChannel, std::string_view, std::string_view text) { logged.emplace_back(text); });
    JsonlAnalytics a("/nonexistent-dir/analytics.jsonl");
    a.logEvent("MainScreen", {});
    a.logEvent("LevelScreen", {});
    // The sink holds a reference to the local list, so it must be removed before the test returns.
    engine::setLogSink(nullptr);
    // Said once, not once per event, and no file appears anywhere.
    ASSERT_EQ(logged.size(), 1u);
    // rfind from position 0 is a prefix test; whatever follows the path is left open.
    EXPECT_EQ(logged[0].rfind("analytics: cannot append to /nonexistent-dir/analytics.jsonl", 0), 0u)
        << logged[0];
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-dir"));
}

} // namespace
} // namespace desktop

// Options and lines that once stalled the runner answer in bounded time.
#include <filesystem>
#include <gtest/gtest.h>

#include "sim_process.h"

namespace {

namespace fs = std::filesystem;
using simtest::runScript;

fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("glimmoto-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

TEST(SimLimits, AnIntervalShorterThanAFrameShootsOncePerFrame) {
    const fs::path dir = freshDir("tiny-interval");
    auto r = runScript("launch\nframes 3\necho done", {"--screenshot-every", "1e-300", dir.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(r.of("echo").empty());
    EXPECT_TRUE(fs::exists(dir / "shot-0003.png"));
    EXPECT_FALSE(fs::exists(dir / "shot-0004.png"));
    fs::remove_all(dir);
}

TEST(SimLimits, AHugeViewScaleIsRefused) {
    auto r = runScript("launch\nadvance 0.5\nhost callScaleMyView 1e30\nadvance 1\ndump");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool refused = false;
    for (const auto& e : r.of("log"))
        refused = refused || e.str("text").value_or("").find("callScaleMyView ignored") != std::string::npos;
    EXPECT_TRUE(refused) << ::testing::PrintToString(r.lines);
    ASSERT_FALSE(r.of("dump").empty());
    EXPECT_NE(r.of("dump")[0].raw("tree").find("\"scale\":[1,1]"), std::string::npos);
}

} // namespace

// Options and lines that once stalled the runner answer in bounded time.
#include <filesystem>
#include <fstream>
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
    // The smallest double too: the count of its intervals in a frame is past any double.
    for (const char* every : {"1e-300", "4.9e-324"}) {
        SCOPED_TRACE(every);
        const fs::path dir = freshDir("tiny-interval");
        auto r = runScript("launch\nframes 3\necho done", {"--screenshot-every", every, dir.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_FALSE(r.of("echo").empty());
        EXPECT_TRUE(fs::exists(dir / "shot-0003.png"));
        EXPECT_FALSE(fs::exists(dir / "shot-0004.png"));
        fs::remove_all(dir);
    }
}

// A line past the cap is not held in memory: it is read to its end and refused, and the next
// line runs as usual.
TEST(SimLimits, AnOverlongLineIsRefusedAndTheNextOneRuns) {
    auto r = runScript("echo " + std::string(3u << 20, 'x') + "\necho after");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.of("error").size(), 1u);
    EXPECT_NE(r.of("error")[0].str("why").value_or("").find("line too long"), std::string::npos);
    EXPECT_LT(r.of("error")[0].line().size(), 400u);
    ASSERT_EQ(r.of("echo").size(), 1u);
    EXPECT_EQ(r.of("echo")[0].str("text"), "after");
}

TEST(SimLimits, AHugeViewScaleIsRefused) {
    auto r = runScript("launch\nadvance 0.5\nhost callScaleMyView 1e30\nadvance 1\ndump");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool refused = false;
    // The refusal shows as a log line, and the run still exits with 0.
    for (const auto& e : r.of("log"))
        refused = refused || e.str("text").value_or("").find("callScaleMyView ignored") != std::string::npos;
    EXPECT_TRUE(refused) << ::testing::PrintToString(r.lines);
    ASSERT_FALSE(r.of("dump").empty());
    EXPECT_NE(r.of("dump")[0].raw("tree").find("\"scale\":[1,1]"), std::string::npos);
}

TEST(SimLimits, EchoedBytesThatAreNotUtf8LeaveAValidLine) {
    auto r = runScript("echo \xf5\x80\x80 and \xed\xa0\x80");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.of("echo").size(), 1u);
    // The raw line is searched, before any JSON decoding, to see the bytes that really went to
    // stdout.
    const std::string line = r.of("echo")[0].line();
    EXPECT_EQ(line.find('\xf5'), std::string::npos) << line;
    EXPECT_EQ(line.find('\xed'), std::string::npos) << line;
    EXPECT_NE(line.find("\xef\xbf\xbd and "), std::string::npos) << line;
}

// Where a script's screenshot may go: inside the data folder (relative names start there) or the
// screenshot folder; never over the store, never through a device, never leaving folders behind.
TEST(SimScreenshot, WritesOnlyInsideItsFoldersAndWholeOrNotAtAll) {
    const fs::path data = freshDir("shot-data"), shots = freshDir("shot-folder"),
                   outside = freshDir("shot-out");
    fs::create_directories(data);
    fs::create_symlink("/dev/full", data / "device.png");
    fs::create_symlink(outside / "gone", data / "mylink");
    std::ofstream(data / "precious") << "keep me";
    fs::create_hard_link(data / "precious", data / "hard.png");
    struct Case {
        std::string file;
        bool saved;
    };
    const Case cases[] = {
        {"inside.png", true},
        {(data / "deep/er/inside.png").string(), true},
        {(shots / "kept.png").string(), true},
        {(outside / "new/away.png").string(), false},
        {"../escape.png", false},
        {"settings.sqlite", false},
        {"settings.sqlite-wal", false},
        {"device.png", false},
        {"device-dir/../device.png", false},
        {std::string("q/../settings.sqlite\0/z", 23), false},
        {"hard.png", false},
        {"mylink/x.png", false},
    };
    std::string script = "launch\nadvance 0.2\n";
    for (const Case& c : cases)
        script += "screenshot " + c.file + "\necho " + c.file + "\n";
    auto r = runScript(script, {"--data", data.string(), "--screenshot-every", "1000", shots.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each echo follows its screenshot line; an error between the two marks a refusal.
    std::size_t i = 0;
    for (const Case& c : cases) {
        bool refused = false;
        for (; i < r.lines.size() && r.lines[i].find("\"ev\":\"echo\"") == std::string::npos; ++i)
            refused = refused || r.lines[i].find("\"ev\":\"error\"") != std::string::npos;
        ++i;
        EXPECT_EQ(!refused, c.saved) << c.file;
    }
    EXPECT_TRUE(fs::exists(data / "deep/er/inside.png"));
    EXPECT_TRUE(fs::exists(shots / "kept.png"));
    EXPECT_FALSE(fs::exists(outside)) << "no folder is made for a refused picture";
    EXPECT_FALSE(fs::exists(data.parent_path() / "escape.png"));
    std::ifstream store(data / "settings.sqlite", std::ios::binary);
    std::string magic(15, '\0');
    store.read(magic.data(), 15);
    EXPECT_EQ(magic, "SQLite format 3") << "the store is still a store";
    std::string kept;
    std::getline(std::ifstream(data / "precious"), kept);
    EXPECT_EQ(kept, "keep me") << "written through a hard link";
    EXPECT_TRUE(fs::is_symlink(data / "mylink")) << "a failed picture removed the user's link";
    for (const fs::path& d : {data, shots, outside})
        fs::remove_all(d);
}

} // namespace

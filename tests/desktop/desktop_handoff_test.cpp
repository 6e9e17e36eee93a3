/*
 * Checks which addresses the handoff accepts and how one reaches the program that opens it. The
 * first test needs only isWebUrl, the second starts a small shell script through launchDetached
 * and reads back the arguments it wrote, and the third goes through failing paths. The launched
 * program runs detached, so its result is seen only through the file it leaves.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "hosts/desktop/desktop_handoff.h"

namespace desktop {
namespace {

TEST(DesktopHandoff, OnlyWebAddressesOpen) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/apps", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/x?y=1&z=2", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///etc", false},
        {"https://a.org/ x", false},
        {"https://a.org/\nrm", false},
        {"ftp://a.org", false},
        {"", false},
        {"example.org", false},
    };
    for (auto [url, ok] : cases)
        EXPECT_EQ(isWebUrl(url), ok) << url;
}

TEST(DesktopHandoff, TheAddressReachesTheProgramAsOneArgumentWithNoShell) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("glimmoto-handoff-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A stand-in opener that writes down the arguments it got, one per line.
    fs::path opener = dir / "opener";
    fs::path out = dir / "args.txt";
    {
        std::ofstream s(opener);
        // One line is appended per argument, so an address split in two would show as two lines.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string() << "'; done\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    // A shell would run the touch command and leave a file called pwned, which is looked for
    // below.
    const std::string tricky = "https://a.org/?q=$(touch " + (dir / "pwned").string() + ");x=`id`&y='1'";
    ASSERT_TRUE(launchDetached(opener.string(), tricky));
    // Waits up to two seconds (200 times 10 ms) for the file to appear, then a little longer for
    // its text.
    for (int i = 0; i < 200 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out);
    std::string line, all;
    int lines = 0;
    while (std::getline(in, line)) {
        all = line;
        ++lines;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(all, tricky);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

TEST(DesktopHandoff, AMissingProgramFailsQuietly) {
    // The detached child reports nothing back, but the game must not hang or crash.
    launchDetached("/nonexistent/glimmoto-opener", "https://example.org");
    DesktopHandoff off(false);
    off.openUrl("javascript:alert(1)");
    off.openUrl("https://example.org");
    SUCCEED();
}

} // namespace
} // namespace desktop

/*
 * Checks how web addresses and files are handed to an outside opener program, and what is refused
 * or logged. A table of strings tries isWebUrl on its own; the other tests give DesktopHandoff
 * small shell scripts as its opener. A script leaves a file or an exit status behind, and the
 * tests read that, or the log lines gathered by the fixture's sink. Openers run as separate
 * processes, so a test that expects a result reaps them before looking for it.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/base/log.h"
#include "hosts/desktop/desktop_handoff.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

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

class DesktopHandoffRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("glimmoto-handoff-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        engine::setLogSink([this](engine::LogChannel, std::string_view, std::string_view text) {
            logged.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        engine::setLogSink(nullptr);
        fs::remove_all(dir);
    }
    // A stand-in opener: a shell script with the given body.
    std::string opener(const std::string& name, const std::string& body) {
        fs::path p = dir / name;
        // The stream is a temporary, closed at the end of this statement. The script must be
        // closed before it is run, as Linux refuses to execute a file still open for writing.
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(p, fs::perms::owner_all);
        return p.string();
    }
    // Reaps until every opener has ended (bounded: a stuck opener fails the test, never hangs it).
    void reapAll(DesktopHandoff& handoff) {
        // At most 500 rounds of 10 ms, so about 5 seconds of waiting.
        for (int i = 0; i < 500 && handoff.running() > 0; ++i) {
            handoff.reap();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(handoff.running(), 0u) << "an opener never ended";
    }
    bool loggedWith(const std::string& part) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    fs::path dir;
    std::vector<std::string> logged;
};

TEST_F(DesktopHandoffRun, TheAddressReachesTheProgramAsOneArgumentWithNoShell) {
    const fs::path out = dir / "args.txt";
    DesktopHandoff handoff(
        true, opener("opener", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + out.string() + "'; done"));
    // A shell would run the touch, split at the semicolon or strip the quotes. The script prints
    // one line per argument, so a single line equal to this text shows that none of that happened.
    const std::string tricky = "https://a.org/?q=$(touch${IFS}" + (dir / "pwned").string() + ");x=`id`&y='1'";
    handoff.openUrl(tricky);
    reapAll(handoff);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{tricky}) << (logged.empty() ? "" : logged.back());
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(loggedWith("failed")) << "a good opener is no failure";
}

TEST_F(DesktopHandoffRun, AnOpenerThatIsMissingOrFailsIsLogged) {
    DesktopHandoff missing(true, (dir / "no-such-opener").string());
    missing.openUrl("https://example.org");
    EXPECT_EQ(missing.running(), 0u);
    EXPECT_TRUE(loggedWith("cannot start")) << "a missing opener says so";

    DesktopHandoff failing(true, opener("failing", "exit 3"));
    failing.openFile((dir / "HomeScreen.png").string());
    // This opener starts well and fails only as it ends, so its log lines are read after reaping.
    reapAll(failing);
    EXPECT_TRUE(loggedWith("share: ")) << "the failure names what was being done";
    EXPECT_TRUE(loggedWith("exit status 3"));
}

TEST_F(DesktopHandoffRun, SwitchedOffOrRefusedNothingStarts) {
    const fs::path out = dir / "ran.txt";
    const std::string marker = opener("marker", "touch '" + out.string() + "'");
    DesktopHandoff off(false, marker);
    off.openUrl("https://example.org");
    off.openFile("/tmp/x.png");
    DesktopHandoff on(true, marker);
    on.openUrl("javascript:alert(1)");
    EXPECT_EQ(off.running() + on.running(), 0u);
    // There is no process to reap here, so the pause gives a marker started by mistake time to
    // leave its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
} // namespace desktop

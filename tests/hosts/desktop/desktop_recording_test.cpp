// A session played by hand in a real window (clicks, drags, the back key, the exit dialog's
// answers, into two levels) is recorded, replayed headless by glimmoto-sim and then shown again
// in a window, and both must end where the session ended: the same trace, frame for frame, and
// the same scene. Skipped where Xvfb cannot start.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <thread>

#include "hosts/desktop/dialog_overlay.h"
#include "support/program_runner.h"
#include "trace_parting.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Running;
using testsupport::VirtualDisplay;
using testsupport::xtool;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string fileText(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

class RecordedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        display = std::make_unique<VirtualDisplay>("1024x768x24");
        if (!display->ok())
            GTEST_SKIP() << "no virtual display here (" << display->why() << ")";
        dir = testsupport::makeTempDir("recorded");
    }
    void TearDown() override {
        game.reset();
        display.reset();
        if (!dir.empty())
            fs::remove_all(dir);
    }

    void start() {
        // No seed: the recording says which one the run drew.
        game = std::make_unique<Running>(
            std::vector<std::string>{GLIMMOTO_DESKTOP_BIN, "--data", dir + "/data", "--record",
                                     dir + "/session.sim", "--trace", dir + "/session.trace",
                                     "--print-scene-events"},
            std::vector<std::string>{"DISPLAY=" + display->name(),
                                     "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(game->waitForLine(R"("ev":"ready")", 30s)) << "no window came up:\n" << game->seen();
        auto id = xtool(*display, {"xdotool", "search", "--name", "Glimmoto"});
        ASSERT_TRUE(id && !id->empty()) << "no window titled Glimmoto";
        window = id->substr(0, id->find('\n'));
    }

    void x(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        ASSERT_TRUE(xtool(*display, args)) << args[1];
    }
    void moveTo(engine::Vec2 topLeft) {
        x({"mousemove", "--window", window, std::to_string(int(topLeft.x)), std::to_string(int(topLeft.y))});
    }
    void click(engine::Vec2 topLeft) {
        moveTo(topLeft);
        std::this_thread::sleep_for(80ms);
        x({"mousedown", "1"});
        std::this_thread::sleep_for(120ms);
        x({"mouseup", "1"});
    }
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 12) {
        moveTo(from);
        x({"mousedown", "1"});
        for (int i = 1; i <= steps; ++i) {
            std::this_thread::sleep_for(30ms);
            moveTo(from + (to - from) * (float(i) / float(steps)));
        }
        std::this_thread::sleep_for(60ms);
        x({"mouseup", "1"});
    }
    // Acts until the game reports the line: a screen may not listen yet on a loaded machine.
    std::optional<std::string> until(const std::function<void()>& act, const std::string& needle,
                                     int tries = 12) {
        for (int i = 0; i < tries; ++i) {
            act();
            if (auto line = game->waitForLine(needle, 2500ms))
                return line;
        }
        return std::nullopt;
    }
    // Clicks the dialog's button with this code, laid out from the alert line the game printed.
    void answer(const std::string& alert, int code) {
        auto field = [&](const char* key) {
            std::smatch m;
            std::regex re(std::string("\"") + key + "\":\"([^\"]*)\"");
            return std::regex_search(alert, m, re) ? m[1].str() : std::string();
        };
        Dialog shown{field("id"),     field("title"),  field("message"),
                     field("cancel"), field("return"), field("other")};
        for (const auto& b : DialogOverlay::buttons(shown, {1024, 768}))
            if (b.code == code)
                return click({b.box.midX(), 768 - b.box.midY()});
        FAIL() << "no button " << code << " on " << alert;
    }

    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<Running> game;
    std::string dir;
    std::string window;
};

TEST_F(RecordedWindow, ASessionPlayedByHandReplaysHeadlessToTheSameEnd) {
    start();
    // Title: the play button (its lower half, clear of its pulse).
    ASSERT_TRUE(until([&] { click({564, 532}); }, R"("name":"LevelScreen")")) << game->seen();
    // Level select: the tile in the middle is the tyre job.
    ASSERT_TRUE(until([&] { click({512, 384}); }, R"("name":"TyreRepair")", 4)) << game->seen();
    std::this_thread::sleep_for(2500ms); // the level listens 2 s after it is made
    click({369, 531});                   // a flat wheel: its close-up opens
    std::this_thread::sleep_for(1500ms);
    drag({626, 150}, {626, 330}); // the tread, dragged
    // Back key: the exit dialog; "No" keeps the level, then Escape again and Enter for "Yes".
    auto alert = until([&] { x({"key", "Escape"}); }, R"("ev":"alert")");
    ASSERT_TRUE(alert) << game->seen();
    std::this_thread::sleep_for(500ms);
    answer(*alert, kCancelButton);
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(until([&] { x({"key", "Escape"}); }, R"("ev":"alert")")) << game->seen();
    std::this_thread::sleep_for(500ms);
    x({"key", "Return"});
    ASSERT_TRUE(game->waitForLine(R"("name":"LevelScreen")", 20s)) << game->seen();
    // The strip dragged to the next job, and that one started.
    std::this_thread::sleep_for(2500ms);
    drag({760, 384}, {330, 384});
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(until([&] { click({512, 384}); }, R"("name":"LoadingScreen")", 4)) << game->seen();
    auto second = game->waitForLine(R"("ev":"scene")", 20s);
    ASSERT_TRUE(second) << game->seen();
    EXPECT_EQ(second->find(R"("name":"TyreRepair")"), std::string::npos)
        << "the strip did not move: " << *second;
    std::this_thread::sleep_for(2500ms);
    drag({120, 600}, {500, 380}); // from the tool panel onto the car
    std::this_thread::sleep_for(700ms);
    game->signal(SIGTERM);
    auto done = game->wait(15s);
    ASSERT_TRUE(done && done->exited && done->code == 0) << (done ? done->err : "did not quit");

    const std::string recording = fileText(dir + "/session.sim");
    for (const char* kind : {"\nseed ", "\nwindow 1024x768\n", "\ndown 0 ", "\nmove 0 ", "\nup 0 ",
                             "\nkey back\n", "\nalert -2 ", "\nalert -1 "})
        EXPECT_NE(recording.find(kind), std::string::npos) << "no" << kind << "line in\n" << recording;

    // The recording, then where it ended, as the window's trace closes with a dump.
    std::ofstream(dir + "/replay.sim") << recording << "dump\n";
    auto replayed = testsupport::runToEnd({GLIMMOTO_SIM, dir + "/replay.sim"}, 120s);
    ASSERT_TRUE(replayed.exited && replayed.code == 0) << replayed.err;
    const auto recorded = tracetest::withoutLogs(linesOf(fileText(dir + "/session.trace")));
    ASSERT_GT(recorded.size(), 50u);
    EXPECT_NE(recorded.back().find(R"("ev":"dump")"), std::string::npos);
    if (auto parting = tracetest::firstParting(recorded, tracetest::withoutLogs(linesOf(replayed.out))))
        FAIL() << "replayed headless: " << *parting;

    // The same recording shown in a window (frames back to back), stopped where it ended.
    long long frames = 0;
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("frames ", 0) == 0)
            frames += std::stoll(line.substr(7));
    auto shown = testsupport::runToEnd(
        {GLIMMOTO_DESKTOP_BIN, "--data", dir + "/shown", "--replay", dir + "/session.sim", "--trace",
         dir + "/shown.trace", "--unpaced", "--frames", std::to_string(frames)},
        120s, {"DISPLAY=" + display->name(), "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(shown.exited && shown.code == 0) << shown.err;
    if (auto parting = tracetest::firstParting(
            recorded, tracetest::withoutLogs(linesOf(fileText(dir + "/shown.trace")))))
        FAIL() << "replayed in the window: " << *parting;
}

} // namespace
} // namespace desktop

// The game in a real window on a virtual X display, driven with the mouse and keys as a player
// would. Skipped where Xvfb cannot start.
#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <signal.h>
#include <thread>

#include "engine/texture/texture.h"
#include "hosts/desktop/desktop_game.h"
#include "hosts/desktop/dialog_overlay.h"
#include "support/program_runner.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Running;
using testsupport::VirtualDisplay;
using testsupport::xtool;

// The title screen's play button: its top-centre rests at design (563, 318) in a layer shrunk to
// 0.8 across about the screen centre, in a scene at full height (no banner takes room from it
// unless pretend ads are asked for). `down` is how far into the button.
engine::Vec2 playButtonOnScreen(engine::Size window, float down = 0.4f) {
    engine::Image picture;
    float height = 120;
    if (engine::loadImage(std::string(GLIMMOTO_TEST_ASSETS) + "/MS_play-button.png", picture))
        height = float(picture.height);
    const float x = 512 + (563 - 512) * 0.8f;
    const float y = 318 - height * down; // inside the box whatever its pulse and tilt
    return {x * window.width / 1024, (768 - y) * window.height / 768}; // top-left origin
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override { useScreen("1024x768x24"); }
    // A fresh X server with a screen of that size (WxHxDEPTH).
    void useScreen(const std::string& screen) {
        game.reset();
        display = std::make_unique<VirtualDisplay>(screen);
        if (!display->ok())
            GTEST_SKIP() << "no virtual display here (" << display->why() << ")";
        if (dir.empty())
            dir = testsupport::makeTempDir("window");
    }
    void TearDown() override {
        game.reset();
        display.reset();
        if (!dir.empty())
            fs::remove_all(dir);
    }

    void start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {GLIMMOTO_DESKTOP_BIN,  "--data", dir, "--seed", "5",
                                         "--print-scene-events"};
        args.insert(args.end(), extra.begin(), extra.end());
        game = std::make_unique<Running>(
            args, std::vector<std::string>{"DISPLAY=" + display->name(),
                                           "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(game->started());
        auto ready = game->waitForLine(R"("ev":"ready")", 30s);
        ASSERT_TRUE(ready) << "no window came up:\n" << game->seen();
        readyLine = *ready;
        readyAt = std::chrono::steady_clock::now();
        auto id = xtool(*display, {"xdotool", "search", "--name", "Glimmoto"});
        ASSERT_TRUE(id && !id->empty()) << "no window titled Glimmoto";
        window = id->substr(0, id->find('\n'));
    }
    // The title screen listens 2 s after it appears.
    void settle(std::chrono::milliseconds after = 2500ms) { std::this_thread::sleep_until(readyAt + after); }

    void click(engine::Vec2 topLeft) {
        ASSERT_TRUE(xtool(*display, {"xdotool", "mousemove", "--window", window,
                                     std::to_string(int(topLeft.x)), std::to_string(int(topLeft.y))}));
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(xtool(*display, {"xdotool", "mousedown", "1"}));
        std::this_thread::sleep_for(120ms);
        ASSERT_TRUE(xtool(*display, {"xdotool", "mouseup", "1"}));
    }
    void key(const std::string& name) { ASSERT_TRUE(xtool(*display, {"xdotool", "key", name})); }

    // Does something until the game reports the line, as a player tries again when a screen is
    // not listening yet (on a loaded machine game time runs far behind the wall clock: the title
    // takes its first keys only after seconds of game time).
    std::optional<std::string> untilLine(const std::function<void()>& act, const std::string& needle,
                                         int tries = 10) {
        for (int i = 0; i < tries; ++i) {
            act();
            if (auto line = game->waitForLine(needle, 2500ms))
                return line;
        }
        return std::nullopt;
    }

    void quitAndExpectCleanExit() {
        game->signal(SIGTERM); // as the window manager's close does: SDL turns it into a quit
        auto done = game->wait(10s);
        ASSERT_TRUE(done) << "did not quit";
        EXPECT_TRUE(done->exited) << "died of signal " << done->code << "\n" << done->err;
        EXPECT_EQ(done->code, kExitOk) << done->err;
        EXPECT_NE(done->out.find(R"("ev":"quit")"), std::string::npos);
    }

    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<Running> game;
    std::string dir;
    std::string window;
    std::string readyLine;
    std::chrono::steady_clock::time_point readyAt;
};

// Run by hand, without the test run's leak rules: a sanitizer build still ends with code 0, as
// it carries the rules for the system libraries' own leaks itself.
TEST_F(DesktopWindow, ARunOutsideTheTestRunEndsCleanly) {
    const testsupport::Finished done = testsupport::runToEnd(
        {GLIMMOTO_DESKTOP_BIN, "--data", dir, "--frames", "90"}, 60s,
        {"DISPLAY=" + display->name(), "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS="});
    EXPECT_TRUE(done.exited) << done.err;
    EXPECT_EQ(done.code, kExitOk) << done.err;
}

TEST_F(DesktopWindow, PlayLeadsToLevelSelectDrawnThroughOpenGL) {
    start();
    EXPECT_NE(readyLine.find(R"("title":"Glimmoto")"), std::string::npos) << readyLine;
    EXPECT_NE(readyLine.find(R"("window":[1024,768])"), std::string::npos) << readyLine;
    EXPECT_NE(readyLine.find(R"("renderer":"opengl")"), std::string::npos)
        << "never the software path: " << readyLine;
    auto name = xtool(*display, {"xdotool", "getwindowname", window});
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "Glimmoto\n");

    settle();
    ASSERT_TRUE(untilLine(
        [&] {
            click(playButtonOnScreen({1024, 768}));
        },
        R"("name":"LevelScreen")"))
        << "play did not lead on:\n"
        << game->seen();
    std::this_thread::sleep_for(1500ms);
    auto screen = testsupport::grabScreen(*display);
    ASSERT_TRUE(screen) << "xwd could not read the display";
    EXPECT_EQ(screen->width, 1024);
    EXPECT_GT(screen->distinctColours(), 64u) << "level select looks blank";
    EXPECT_LT(screen->blackShare(), 0.85);

    EXPECT_TRUE(untilLine([&] { key("Escape"); }, R"("name":"MainScreen")"))
        << "the back key did not return to the title";
    quitAndExpectCleanExit();
}

TEST_F(DesktopWindow, TheExitDialogTakesTheMouseAndItsYesClosesTheGame) {
    start();
    settle();
    auto alert = untilLine([&] { key("Escape"); }, R"("ev":"alert")");
    ASSERT_TRUE(alert) << "the back key on the title asked nothing:\n" << game->seen();
    // While the dialog is up the play button underneath must not react (its lower part shows
    // below the dialog panel).
    std::this_thread::sleep_for(1200ms);
    click(playButtonOnScreen({1024, 768}, 0.8f));
    EXPECT_FALSE(game->waitForLine(R"("name":"LevelScreen")", 1500ms)) << "a touch went through the dialog";

    std::smatch m;
    const std::string line = *alert;
    auto field = [&](const char* key) {
        std::regex re(std::string("\"") + key + "\":\"([^\"]*)\"");
        return std::regex_search(line, m, re) ? m[1].str() : std::string();
    };
    Dialog shown{field("id"),     field("title"),  field("message"),
                 field("cancel"), field("return"), field("other")};
    EXPECT_EQ(shown.returnButton, "Yes");
    // A child taps the house.
    for (const auto& b : DialogOverlay::buttons(shown, {1024, 768}))
        if (b.code == kReturnButton)
            click({b.pictureBox.midX(), 768 - b.pictureBox.midY()});
    auto done = game->wait(10s);
    ASSERT_TRUE(done) << "Yes did not close the game:\n" << game->seen();
    EXPECT_TRUE(done->exited) << done->err;
    EXPECT_EQ(done->code, kExitOk);
}

TEST_F(DesktopWindow, SurvivesBeingSqueezedToOnePixelAndTurnedPortrait) {
    start();
    for (const char* size : {"1 1", "600 900", "1 1", "1024 768"}) {
        std::string w = size, h = w.substr(w.find(' ') + 1);
        w = w.substr(0, w.find(' '));
        ASSERT_TRUE(xtool(*display, {"xdotool", "windowsize", window, w, h}));
        // The game is told the new size (the design area stretches to it).
        EXPECT_TRUE(game->waitForLine(R"("ev":"window","size":[)" + w + "," + h + "]", 3s)) << size;
        ASSERT_FALSE(game->wait(0ms)) << "ended at " << size;
    }
    quitAndExpectCleanExit();
}

// The window's place on the screen, from xdotool's shell-style answer.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<Geometry> geometryOf(const VirtualDisplay& display, const std::string& window) {
    auto text = xtool(display, {"xdotool", "getwindowgeometry", "--shell", window});
    if (!text)
        return std::nullopt;
    Geometry g;
    auto value = [&](const char* key) {
        std::smatch m;
        return std::regex_search(*text, m, std::regex(std::string(key) + "=(-?[0-9]+)")) ? std::stoi(m[1])
                                                                                         : -1;
    };
    g.x = value("X");
    g.y = value("Y");
    g.width = value("WIDTH");
    g.height = value("HEIGHT");
    if (g.width <= 0 || g.height <= 0)
        return std::nullopt;
    return g;
}

TEST_F(DesktopWindow, FullScreenFillsAPlainXServerWithTheTitleScreen) {
    // No window manager: the window itself must cover the screen, and the picture with it.
    useScreen("1280x960x24");
    start({"--fullscreen"});
    EXPECT_NE(readyLine.find(R"("window":[1280,960])"), std::string::npos) << readyLine;
    settle(1500ms);
    auto screen = testsupport::grabScreen(*display);
    ASSERT_TRUE(screen) << "xwd could not read the display";
    ASSERT_EQ(screen->width, 1280);
    ASSERT_EQ(screen->height, 960);
    // Neither cut off at the top or the right nor pushed away from a corner.
    const int w = screen->width, h = screen->height, band = 40;
    const std::pair<const char*, std::array<int, 4>> edges[] = {{"top", {0, 0, w, band}},
                                                                {"bottom", {0, h - band, w, band}},
                                                                {"left", {0, 0, band, h}},
                                                                {"right", {w - band, 0, band, h}}};
    for (const auto& [edge, r] : edges)
        EXPECT_LT(screen->blackShare(r[0], r[1], r[2], r[3]), 0.2) << "the " << edge << " edge is bare";
    quitAndExpectCleanExit();
}

TEST_F(DesktopWindow, APortraitWindowShowsTheWholeTitleScreenWithBarsAboveAndBelow) {
    useScreen("1024x1024x24");
    start({"--window", "480x800"});
    // The game is told of its 4:3 area, not of the tall window.
    EXPECT_NE(readyLine.find(R"("window":[480,360])"), std::string::npos) << readyLine;
    settle(1500ms);
    auto where = geometryOf(*display, window);
    ASSERT_TRUE(where);
    ASSERT_EQ(where->width, 480);
    ASSERT_EQ(where->height, 800);
    auto screen = testsupport::grabScreen(*display);
    ASSERT_TRUE(screen) << "xwd could not read the display";
    const int x = where->x, y = where->y, bar = (800 - 360) / 2;
    EXPECT_GT(screen->blackShare(x, y, 480, bar - 2), 0.99) << "a bar above";
    EXPECT_GT(screen->blackShare(x, y + bar + 362, 480, bar - 2), 0.99) << "a bar below";
    // Between them the title screen, edge to edge: background in every column and row band.
    for (int band = 0; band < 4; ++band)
        EXPECT_LT(screen->blackShare(x, y + bar + band * 90, 480, 90), 0.2) << "row band " << band;
    EXPECT_LT(screen->blackShare(x, y + bar, 20, 360), 0.2) << "left edge";
    EXPECT_LT(screen->blackShare(x + 460, y + bar, 20, 360), 0.2) << "right edge";
    quitAndExpectCleanExit();
}

TEST_F(DesktopWindow, HidingTheWindowSendsTheGameToTheBackgroundAndBack) {
    start();
    ASSERT_TRUE(xtool(*display, {"xdotool", "windowunmap", window}));
    EXPECT_TRUE(game->waitForLine(R"("ev":"background")", 3s));
    ASSERT_TRUE(xtool(*display, {"xdotool", "windowmap", window}));
    EXPECT_TRUE(game->waitForLine(R"("ev":"foreground")", 3s));
    quitAndExpectCleanExit();
}

TEST_F(DesktopWindow, ADisplayThatGoesAwayEndsTheGameWithoutACrash) {
    start();
    std::this_thread::sleep_for(500ms);
    display->kill();
    auto done = game->wait(10s);
    ASSERT_TRUE(done) << "still running with no display";
    EXPECT_TRUE(done->exited) << "died of signal " << done->code << "\n" << done->err;
    EXPECT_EQ(done->code, kExitNoDisplay);
    EXPECT_NE(done->err.find("display"), std::string::npos) << done->err;
}

} // namespace
} // namespace desktop

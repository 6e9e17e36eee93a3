// The glimmoto program as a player starts it: its answers to bad set-ups, and headless play.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

#include "engine/settings/sqlite_settings_store.h"
#include "hosts/desktop/desktop_game.h"
#include "support/program_runner.h"
#include "trace_parting.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Finished;
using testsupport::runToEnd;

// Gives each test a folder of its own and a way to run the real program to its end. The tests then
// judge it from outside, by exit code, printed text and the files it left.
class DesktopProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeTempDir("program");
        // The tests append to this path, so an empty one would turn dir + "/data" into a folder at
        // the root of the file system.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program with these options and waits for its end, at most for the timeout. In the
    // result, code is an exit code only when exited is true and a signal number otherwise, so
    // tests assert exited before they compare code.
    Finished glimmoto(std::vector<std::string> args, std::chrono::seconds timeout = 60s) {
        // The arguments were taken by value, so putting the program's path in front leaves the
        // caller's list alone.
        args.insert(args.begin(), GLIMMOTO_DESKTOP_BIN);
        // No display at all: these runs must never need one.
        return runToEnd(args, timeout, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
    }
    std::string dir;
};

TEST_F(DesktopProgram, AMissingAssetFolderIsNamedAndEndsWithCode2) {
    const std::string missing = dir + "/no-such-pack";
    Finished f = glimmoto({"--headless", "--frames", "5", "--data", dir + "/data", "--assets", missing});
    ASSERT_TRUE(f.exited) << "ended by signal " << f.code;
    EXPECT_EQ(f.code, kExitBadSetup);
    EXPECT_NE(f.err.find(missing), std::string::npos) << f.err;
    // Counting newlines catches extra output as well as a missing message: one line means exactly
    // one.
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << "one clear line: " << f.err;
}

TEST_F(DesktopProgram, AFolderThatIsNoAssetPackIsNamedAndEndsWithCode2) {
    const std::string folder = dir + "/holiday-photos";
    fs::create_directories(folder);
    // The folder exists and even holds a picture, so it can be refused only for what is in it, not
    // for being absent.
    std::ofstream(folder + "/beach.png") << "not ours";
    Finished f = glimmoto({"--headless", "--frames", "5", "--data", dir + "/data", "--assets", folder});
    ASSERT_TRUE(f.exited) << "ended by signal " << f.code;
    EXPECT_EQ(f.code, kExitBadSetup);
    EXPECT_NE(f.err.find(folder + " is not a Glimmoto asset pack"), std::string::npos) << f.err;
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << "one clear line: " << f.err;
}

TEST_F(DesktopProgram, WithNoUsableDisplayAWindowedRunEndsWithCode1AndOneLine) {
    // SDL would fall back to drawing off screen; the game must not run where nobody sees it.
    const std::vector<std::string> noDisplay[] = {
        {"DISPLAY=", "WAYLAND_DISPLAY="},
        {"DISPLAY=:97", "WAYLAND_DISPLAY="},       // a display nobody serves any more
        {"SDL_VIDEODRIVER=offscreen", "DISPLAY="}, // asked for the stand-in outright
    };
    for (const auto& env : noDisplay) {
        // This test calls runToEnd itself, because the fixture's helper would blank both display
        // variables and hide the differences between these cases.
        std::vector<std::string> all = env;
        all.push_back("SDL_AUDIODRIVER=dummy");
        // There is no --headless here, so a display is required. The frame count bounds a run that
        // starts in spite of having none.
        Finished f = runToEnd({GLIMMOTO_DESKTOP_BIN, "--data", dir + "/data", "--frames", "600"}, 20s, all);
        ASSERT_TRUE(f.exited) << env[0] << ": still running or crashed";
        EXPECT_EQ(f.code, kExitNoDisplay) << env[0] << "\n" << f.err;
        EXPECT_NE(f.err.find("glimmoto: no display"), std::string::npos) << env[0] << "\n" << f.err;
        EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1)
            << env[0] << ": one line, no library chatter\n"
            << f.err;
    }
}

TEST_F(DesktopProgram, AWritableFolderThatCannotBeMadeEndsWithCode2) {
    // Under a plain file no folder can ever be made, not even by root.
    const std::string file = dir + "/plain-file";
    std::ofstream(file) << "x";
    // Two ways to fail: a folder below a plain file, and a path that is itself the plain file.
    for (const std::string& data : {file + "/glimmoto", file}) {
        Finished f = glimmoto({"--headless", "--frames", "5", "--data", data});
        ASSERT_TRUE(f.exited) << data;
        EXPECT_EQ(f.code, kExitBadSetup) << data;
        EXPECT_NE(f.err.find(data), std::string::npos) << f.err;
    }
}

TEST_F(DesktopProgram, BadOptionsEndWithCode2AndHelpWith0) {
    Finished bad = glimmoto({"--window", "big"});
    ASSERT_TRUE(bad.exited);
    EXPECT_EQ(bad.code, kExitBadSetup);
    // The complaint about a bad option is expected on the error stream, while the help text below
    // belongs on standard output.
    EXPECT_NE(bad.err.find("--window"), std::string::npos);
    Finished help = glimmoto({"--help"});
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.code, kExitOk);
    for (const char* option : {"--window", "--fullscreen", "--data", "--assets", "--seed", "--autoplay",
                               "--headless", "--frames", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(DesktopProgram, ADamagedSettingsFileStillStartsTheGame) {
    // An ofstream does not create folders, so without this the damaged file would never be written
    // and the run would start from nothing.
    fs::create_directories(dir + "/data");
    // Longer than the 100-byte header of an SQLite database, so the file is wrong by its content
    // and not merely too short.
    std::ofstream(dir + "/data/settings.sqlite", std::ios::binary)
        << std::string(3000, '\x5a') << "not a database";
    Finished f = glimmoto({"--headless", "--frames", "30", "--data", dir + "/data", "--print-scene-events"});
    ASSERT_TRUE(f.exited) << "ended by signal " << f.code << "\n" << f.err;
    EXPECT_EQ(f.code, kExitOk) << f.err;
    EXPECT_NE(f.out.find(R"("ev":"scene","name":"MainScreen")"), std::string::npos) << f.out;
    EXPECT_NE(f.out.find(R"("ev":"quit")"), std::string::npos);
    // The damaged file made way for a working store.
    std::ifstream store(dir + "/data/settings.sqlite", std::ios::binary);
    // Zeroed, so that a missing or short file compares as different text instead of reading
    // leftover memory.
    char header[16] = {};
    store.read(header, sizeof header);
    // An SQLite file opens with these 15 characters and a zero byte, 16 in all; the zero is left
    // out of the comparison.
    EXPECT_EQ(std::string(header, 15), "SQLite format 3");
}

TEST_F(DesktopProgram, HeadlessPlayWritesPicturesWhereItSays) {
    const std::string shots = dir + "/shots";
    Finished f = glimmoto({"--headless", "--frames", "200", "--seed", "7", "--data", dir + "/data",
                           "--screenshots", shots, "--print-scene-events"});
    ASSERT_TRUE(f.exited) << f.err;
    EXPECT_EQ(f.code, kExitOk) << "a run cut short by --frames is no failure\n" << f.err;
    std::vector<fs::path> pngs;
    // The iterator throws if the folder was never made, which fails the test as well.
    for (const auto& e : fs::directory_iterator(shots))
        if (e.path().extension() == ".png")
            pngs.push_back(e.path());
    ASSERT_GE(pngs.size(), 2u) << "one after the title settles, one at the end";
    for (const auto& p : pngs) {
        std::ifstream in(p, std::ios::binary);
        char sig[8] = {};
        in.read(sig, 8);
        // A PNG file starts with a byte that is not text, followed by the letters PNG, so the
        // comparison begins at the second byte.
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << p;
        // The iterator builds its paths from the folder as given here, so they can be matched
        // against the printed ones as plain text.
        EXPECT_NE(f.out.find(p.string()), std::string::npos) << "reported " << p;
    }
    // Settings and analytics land in the data folder, not the working directory.
    EXPECT_TRUE(fs::exists(dir + "/data/settings.sqlite"));
}

TEST_F(DesktopProgram, AHeadlessRunClearsAnOlderRunsPicturesButNothingElse) {
    const std::string shots = dir + "/shots";
    fs::create_directories(shots);
    // This name has the number and scene of the program's own pictures; holiday.png below does
    // not, and that is what must save it.
    std::ofstream(shots + "/042-TyreRepair-end.png") << "an older run";
    std::ofstream(shots + "/holiday.png") << "the player's own";
    Finished f = glimmoto({"--headless", "--frames", "90", "--data", dir + "/data", "--screenshots", shots});
    ASSERT_TRUE(f.exited) << f.err;
    EXPECT_EQ(f.code, kExitOk) << f.err;
    EXPECT_FALSE(fs::exists(shots + "/042-TyreRepair-end.png"));
    EXPECT_TRUE(fs::exists(shots + "/holiday.png"));
    EXPECT_TRUE(fs::exists(shots + "/001-MainScreen.png")) << "this run's own pictures";
}

TEST_F(DesktopProgram, TheHeadlessBotPlaysALevelAnswersTheDialogAndEndsOnLevelSelect) {
    // No --frames here: the run lasts until the bot is finished, hence the longer limit of 240
    // seconds.
    Finished f =
        glimmoto({"--headless", "--seed", "1", "--data", dir + "/data", "--print-scene-events"}, 240s);
    ASSERT_TRUE(f.exited) << f.err;
    EXPECT_EQ(f.code, kExitOk) << f.err;
    // The bot answers the exit dialog through the desktop's own dialog, which the level's
    // "Yes" turns into the way back to level select.
    EXPECT_NE(f.out.find(R"("ev":"alert")"), std::string::npos);
    EXPECT_NE(f.out.find(R"("name":"TyreRepair")"), std::string::npos);
    // Searching from the last scene event onwards keeps an earlier visit to level select from
    // passing for the end of the run.
    const auto lastScene = f.out.rfind(R"("ev":"scene")");
    ASSERT_NE(lastScene, std::string::npos);
    EXPECT_NE(f.out.find(R"("name":"LevelScreen")", lastScene), std::string::npos) << f.out.substr(lastScene);
    // Each screen it visited sent its analytics event to the data folder.
    std::ifstream analytics(dir + "/data/analytics.jsonl");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string all((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(R"({"event":"MainScreen")"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("item_id":)"), std::string::npos) << all;
}

TEST_F(DesktopProgram, NoAdIsShownUnlessPretendAdsAreAskedFor) {
    // One run: the options added to the common ones, and what the output and the settings must
    // show afterwards.
    struct Case {
        std::vector<std::string> extra;
        std::vector<std::string> adsShown; // in order
        bool bannerRoom;                   // the scene squeezed to leave the banner room
    };
    const Case cases[] = {
        {{}, {}, false},
        // The banner once loaded (and again after the exit dialog), the interstitial on the way in.
        {{"--pretend-ads"}, {"home", "gameover", "home"}, true},
    };
    for (const Case& c : cases) {
        // The folder is named after the number of extra options, data0 and data1, so the scale
        // stored by one run cannot reach the next.
        const std::string data = dir + "/data" + std::to_string(c.extra.size());
        std::vector<std::string> args = {"--headless", "--seed",  "3",          "--data",
                                         data,         "--level", "TyreRepair", "--print-scene-events"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const std::string label = c.extra.empty() ? "no options" : c.extra.front();
        Finished f = glimmoto(args, 120s);
        ASSERT_TRUE(f.exited) << label << "\n" << f.err;
        ASSERT_EQ(f.code, kExitOk) << label << "\n" << f.err;
        // Into the level through the loading scene either way, and out through the dialog.
        for (const char* scene : {R"("name":"LoadingScreen")", R"("name":"TyreRepair")"})
            EXPECT_NE(f.out.find(scene), std::string::npos) << label << ": " << scene;
        std::vector<std::string> shown;
        // The mark ends just inside the opening quote of the value. For "shown":"home" the text
        // from there to the next quote is home, and the search goes on one character after the
        // last match.
        const std::string mark = R"("ev":"ad","shown":")";
        for (auto at = f.out.find(mark); at != std::string::npos; at = f.out.find(mark, at + 1)) {
            const auto from = at + mark.size();
            shown.push_back(f.out.substr(from, f.out.find('"', from) - from));
        }
        // Compares order and repeats too: home has to come back after gameover.
        EXPECT_EQ(shown, c.adsShown) << label;
        // The game only ever shows what the kit has loaded.
        EXPECT_EQ(f.err.find("not loaded"), std::string::npos) << label << "\n" << f.err;
        // Opened only once the program has ended, so this reads the values it left behind.
        auto store = engine::SqliteSettingsStore::open(data + "/settings.sqlite");
        ASSERT_TRUE(store) << label;
        // The fallback of 0 matches neither expected scale, so a setting that was never stored
        // fails the check.
        const float scale = store->getFloat("AdScale", 0);
        // The banner takes 50 of 768 units of height, which leaves a scale of 1 - 50 / 768, about
        // 0.935. Without a banner the scale must be exactly 1.
        if (c.bannerRoom)
            EXPECT_NEAR(scale, 1 - 50.0f / 768, 1e-4) << label;
        else
            EXPECT_EQ(scale, 1.0f) << label << ": full height, with no banner to leave room for";
    }
}

} // namespace
} // namespace desktop

namespace desktop {
namespace {

// A session killed mid-play leaves its recording complete up to about where it died: a file of
// whole lines that glimmoto-sim plays to the trace the run had written by then.
TEST(DesktopRecording, ASessionKilledMidPlayLeavesAReplayableRecording) {
    // There is no fixture here, so the test makes its own folder and removes it at the end.
    const std::string dir = testsupport::makeTempDir("killed");
    ASSERT_FALSE(dir.empty());
    {
        testsupport::Running game({GLIMMOTO_DESKTOP_BIN, "--headless", "--level", "TyreRepair", "--data",
                                   dir + "/data", "--record", dir + "/session.sim", "--trace",
                                   dir + "/session.trace", "--print-scene-events"},
                                  {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(game.started());
        // Waiting for the level's scene line makes sure that the kill falls inside the level and
        // not during loading.
        ASSERT_TRUE(game.waitForLine(R"("name":"TyreRepair")", 60s)) << game.seen();
        std::this_thread::sleep_for(100ms); // the bot works on the first wheel
        // SIGKILL cannot be caught, so the program gets no chance to flush or close its files.
        // Whatever is read below had already been handed to the system.
        game.signal(SIGKILL);
        ASSERT_TRUE(game.wait(10s));
    }
    std::ifstream in(dir + "/session.sim");
    const std::string recording((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(recording.empty());
    EXPECT_EQ(recording.back(), '\n') << "a line cut in half";
    // Adds up the recording's length from its "frames N" lines; the number starts at character 7.
    // Lines "frames 60" and "frames 2" make 62.
    long long frames = 0;
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("frames ", 0) == 0)
            frames += std::stoll(line.substr(7));
    // At 60 frames a second this is 300 frames, or 5 seconds of play.
    EXPECT_GT(frames, 5 * 60) << "the recording stopped before the way into the level";

    Finished replayed = runToEnd({GLIMMOTO_SIM, dir + "/session.sim"}, 60s);
    ASSERT_TRUE(replayed.exited && replayed.code == 0) << replayed.err;
    EXPECT_EQ(replayed.out.find(R"("ev":"error")"), std::string::npos);
    std::ifstream traceFile(dir + "/session.trace");
    // The trace and the recording may break off at different moments, so both sides keep only
    // lines from before the last recorded frame. With 400 frames, a line at 6.65 s is frame 399
    // and stays, while one at 6.667 s rounds to 400 and is dropped.
    std::vector<std::string> recorded, played;
    for (std::string line; std::getline(traceFile, line);)
        if (std::llround(tracetest::lineTime(line) * 60) < frames)
            recorded.push_back(line);
    // The replay gets the same cut, or its lines past the kill would count as a difference.
    std::istringstream out(replayed.out);
    for (std::string line; std::getline(out, line);)
        if (std::llround(tracetest::lineTime(line) * 60) < frames)
            played.push_back(line);
    // Log lines are taken out of both sides first; a result here describes the first place where
    // the two traces differ.
    if (auto parting =
            tracetest::firstParting(tracetest::withoutLogs(recorded), tracetest::withoutLogs(played)))
        FAIL() << *parting;
    fs::remove_all(dir);
}

} // namespace
} // namespace desktop

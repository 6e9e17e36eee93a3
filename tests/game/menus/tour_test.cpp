// The menus end to end, as a glimmoto-sim script drives them.
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/menus/menus_fixture.h"
#include "hosts/headless/script_runner.h"

namespace {

struct Step {
    const char* ev;
    const char* key;
    const char* value;
};

class TourTest : public ::testing::Test {
protected:
    headless::HeadlessGame game;
};

TEST_F(TourTest, TitleToLevelSelectToALevelAndBack) {
    std::ifstream script(GLIMMOTO_SOURCE_DIR "/tests/game/menus/tour.sim");
    ASSERT_TRUE(script.good());
    headless::ScriptRunner runner(game);
    runner.run(script);

    EXPECT_TRUE(game.events("error").empty());
    const Step tour[] = {
        {"analytics", "event", "MainScreen"},
        {"scene", "name", "MainScreen"},
        {"audio", "file", "sparkle.mp3"},
        {"analytics", "event", "LevelScreen"},
        {"scene", "name", "LevelScreen"},
        {"echo", "text", "level select"},
        {"audio", "file", "TapItem.mp3"},
        {"scene", "name", "LoadingScreen"},
        {"echo", "text", "loading"},
        {"ad", "op", "show"}, // the interstitial, 1 s into the loading scene
        {"analytics", "event", "TyreRepair"},
        {"scene", "name", "TyreRepair"},
        {"echo", "text", "level"},
        {"ad", "op", "hide"}, // the banner makes way for the dialog
        {"host", "method", "showNativeAlert"},
        {"alert", "title", "Glimmoto"},
        {"ad", "op", "show"}, // and comes back after "Yes"
        {"scene", "name", "LoadingScreen"},
        {"analytics", "event", "LevelScreen"},
        {"scene", "name", "LevelScreen"},
        {"echo", "text", "level select again"},
    };
    const auto& trace = game.trace();
    std::size_t at = 0;
    for (const Step& step : tour) {
        while (at < trace.size() && !(trace[at].ev() == step.ev && trace[at].str(step.key) == step.value))
            ++at;
        ASSERT_LT(at, trace.size()) << "missing or out of order: " << step.ev << " " << step.key << "="
                                    << step.value;
        ++at;
    }

    // One interstitial only: the way back to level select asks for none.
    int interstitials = 0;
    for (const auto& e : game.events("ad"))
        interstitials += e.str("op") == "show" && e.str("name") == "gameover";
    EXPECT_EQ(interstitials, 1);
    EXPECT_FALSE(game.closed());
}

} // namespace

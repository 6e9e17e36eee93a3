// The autoplay player's tour, in process and through glimmoto-sim: title screen, level select,
// each of the five jobs played to its end with real touches, the exit dialog, back to level select.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bridge/settings_keys.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "hosts/common/autoplay.h"
#include "hosts/common/autoplay_strategy.h"
#include "hosts/headless/headless_game.h"
#include "sim_process.h"
#include "toolkit/finished_jobs.h"
#include "toolkit/level_frame.h"
#include "toolkit/scene_helpers.h"

namespace {

// A level the player has no strategy for: the frame and nothing else.
class UnknownLevel : public LevelFrame {
protected:
    Values frameValues() const override {
        Values v;
        v.event = "UnknownLevel";
        v.itemId = "LId4";
        v.level = 3;
        v.background = "CW_Bg.png";
        return v;
    }
    void buildContent() override {}
};

// Every level with a strategy in turn, each entered and left through the loading scene.
std::vector<std::string> levelsAndBack() {
    // Each strategy adds four names, so five levels give twenty. The order is that of
    // makeStrategies(), so the expected scenes follow the bot's own list.
    std::vector<std::string> names;
    for (const auto& level : autoplay::makeStrategies())
        for (const char* name : {"LoadingScreen", level->levelClass(), "LoadingScreen", "LevelScreen"})
            names.emplace_back(name);
    return names;
}

std::vector<std::string> tour() {
    std::vector<std::string> names{"MainScreen", "LevelScreen"};
    for (std::string& name : levelsAndBack())
        names.push_back(std::move(name));
    return names;
}

// A template because it reads both the in-process trace and a vector built from the sim's output
// lines. A scene event without a name becomes "?", so it shows up as a mismatch instead of
// shortening the list.
template <class Events> std::vector<std::string> scenes(const Events& events) {
    std::vector<std::string> names;
    for (const auto& e : events)
        if (e.ev() == "scene")
            names.push_back(e.str("name").value_or("?"));
    return names;
}

// Gives the index as a signed long so that -1 can mean not found; comparing two indexes tells
// which event came first.
template <class Events> long firstEffect(const Events& events, const std::string& file) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].ev() == "audio" && events[i].str("op") == "effect" && events[i].str("file") == file)
            return static_cast<long>(i);
    return -1;
}

TEST(AutoplayTour, PlaysEveryJobToItsEndAndLeavesEachThroughTheExitDialog) {
    headless::HeadlessGame game;
    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    ASSERT_TRUE(game.launch());
    int frames = 0;
    while (bot.beforeFrame() && frames++ < 60 * 60 * 20)
        game.frames(1);
    ASSERT_FALSE(bot.failed()) << bot.status();

    const auto& trace = game.trace();
    EXPECT_EQ(scenes(trace), tour());
    const long done = firstEffect(trace, "ViewDone.mp3");
    ASSERT_GE(done, 0) << "the phase-complete burst";
    long tyreEnter = -1, tyreLeave = -1;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].ev() != "scene")
            continue;
        if (trace[i].str("name") == "TyreRepair")
            tyreEnter = static_cast<long>(i);
        else if (tyreEnter >= 0 && tyreLeave < 0)
            tyreLeave = static_cast<long>(i);
    }
    EXPECT_GT(done, tyreEnter);
    EXPECT_LT(done, tyreLeave) << "finished inside the level";
    // Twelve tool completions burst on each wheel.
    int sparkles = 0;
    for (const auto& e : trace)
        if (e.ev() == "audio" && e.str("op") == "effect" &&
            e.str("file").value_or("").rfind("Sparkle_", 0) == 0)
            ++sparkles;
    EXPECT_GE(sparkles, 24);
    // The tour is the whole game: every job on the strip, in tile order.
    std::vector<std::string> played;
    for (const auto& level : autoplay::makeStrategies())
        played.emplace_back(level->levelClass());
    EXPECT_EQ(played, (std::vector<std::string>{"TyreRepair", "CarRepairLevel3", "EngineView",
                                                "CarWashLevel2", "Car_Makeover"}));
    // Every level of the tour is finished before it is left.
    for (const auto& level : autoplay::makeStrategies()) {
        SCOPED_TRACE(level->levelClass());
        long entered = -1, finished = -1;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            if (trace[i].ev() == "scene" && entered >= 0)
                break;
            if (trace[i].ev() == "scene" && trace[i].str("name") == level->levelClass())
                entered = static_cast<long>(i);
            if (entered >= 0 && trace[i].ev() == "audio" && trace[i].str("file") == "ViewDone.mp3")
                finished = static_cast<long>(i);
        }
        EXPECT_GE(entered, 0);
        EXPECT_GT(finished, entered) << "the phase-complete burst inside the level";
    }
    // The way out was the exit dialog, answered "Yes".
    bool asked = false;
    for (const auto& e : game.events("alert"))
        asked = asked || e.str("message") == "Are You Sure Do you Want To Exit ?";
    EXPECT_TRUE(asked);
    // Back on level select at the end, every job's tile has its star.
    EXPECT_EQ(game.store().getInt(settings_keys::kFinishedJobs.name, 0), 0b11111);
    EXPECT_EQ(game.findByPicture("LS_Star.png").size(), 5u);
}

TEST(AutoplayTour, ALevelWithoutAStrategyIsLeftAndTheTourGoesOn) {
    headless::HeadlessGame game;
    ASSERT_TRUE(game.launch());
    // The unknown level is put straight after the title, so the expected list has no LevelScreen
    // before it.
    engine::Director::instance().replaceScene(sceneHolding(engine::makeRef<UnknownLevel>()));
    game.frames(1);
    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    int frames = 0;
    while (bot.beforeFrame() && frames++ < 60 * 60 * 20)
        game.frames(1);
    ASSERT_FALSE(bot.failed()) << bot.status();
    std::vector<std::string> expected{"MainScreen", "UnknownLevel", "LoadingScreen", "LevelScreen"};
    for (std::string& name : levelsAndBack())
        expected.push_back(std::move(name));
    EXPECT_EQ(scenes(game.trace()), expected);
}

TEST(AutoplayTour, GlimmotoSimRunsTheTourAndPrintsItsTrace) {
    simtest::SimProcess sim({"--autoplay"});
    ASSERT_TRUE(sim.started());
    std::vector<std::string> lines;
    std::string err;
    // finish() closes the sim's stdin at once: with --autoplay the touches come from the player,
    // not from script lines.
    const int code = sim.finish(lines, err);
    ASSERT_EQ(code, 0) << err;
    std::vector<headless::TraceEvent> events;
    for (auto& line : lines)
        events.emplace_back(line);
    EXPECT_EQ(scenes(events), tour());
    EXPECT_GE(firstEffect(events, "ViewDone.mp3"), 0);
}

} // namespace

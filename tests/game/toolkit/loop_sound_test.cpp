// The loop of the tool in the hand: one at a time, and never left playing after the level.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "game/menus/menus_fixture.h"
#include "game/toolkit/probe_level.h"
#include "toolkit/loop_sound.h"

namespace {

using LoopSoundTest = menutest::LaunchedGame;

// A stop event with no id yields an empty value, which equals no number, so it does not match. The
// id is cast because trace numbers are read as doubles.
bool isStopOf(const headless::TraceEvent& e, std::uint32_t id) {
    return e.ev() == "audio" && e.str("op") == "stop" && e.num("id") == static_cast<double>(id);
}

// A stop without an id is kept as -1, so it spoils a comparison instead of going unnoticed.
std::vector<double> stoppedIds(const headless::HeadlessGame& game) {
    std::vector<double> ids;
    for (const auto& e : game.events("audio"))
        if (e.str("op") == "stop")
            ids.push_back(e.num("id").value_or(-1));
    return ids;
}

TEST_F(LoopSoundTest, ALoopStartedOverAPlayingOneStopsTheOldId) {
    LoopSound loop;
    loop.start("gas welding.mp3");
    const std::uint32_t first = loop.id();
    ASSERT_NE(first, 0u);
    game.clearTrace();
    loop.start("painting sound.mp3");
    EXPECT_NE(loop.id(), first);
    EXPECT_EQ(stoppedIds(game), std::vector<double>{static_cast<double>(first)});
    // Comparing the whole set catches both a loop left running and a new one that did not start.
    EXPECT_EQ(game.audio().loopingEffects(), std::set<std::uint32_t>{loop.id()});

    loop.stop();
    EXPECT_FALSE(loop.playing());
    EXPECT_TRUE(game.audio().loopingEffects().empty());
    // Forgets the stop made just above, which would otherwise be counted against the second call.
    game.clearTrace();
    loop.stop(); // nothing held: nothing to stop
    EXPECT_TRUE(stoppedIds(game).empty());
}

TEST_F(LoopSoundTest, TheLoopOfALevelLeftByBackAndYesStopsBeforeTheNextSceneRuns) {
    enter(ProbeLevel::createScene(ProbeLevel::bodyLike()));
    auto* level = top<ProbeLevel>();
    ASSERT_NE(level, nullptr);
    // The back key is ignored for a level's first two seconds, so the test waits them out.
    game.advance(2.1);
    level->loop().start("gas welding.mp3");
    const std::uint32_t id = level->loop().id();
    // With the level's own entry cleared, the first scene event found below is the one that leaves
    // it.
    game.clearTrace();

    game.backKey();
    game.frames(1);
    ASSERT_FALSE(game.openAlerts().empty());
    game.answerAlert(-1); // "Yes"
    game.frames(2);

    // The stop comes before the loading scene is on the stage.
    const auto& trace = game.trace();
    // Both start one past the last index, meaning not found, and std::min keeps the earliest
    // match. If no stop was recorded, stopAt stays at trace.size() and the less-than check fails
    // as it should.
    std::size_t stopAt = trace.size(), sceneAt = trace.size();
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (isStopOf(trace[i], id))
            stopAt = std::min(stopAt, i);
        if (trace[i].ev() == "scene")
            sceneAt = std::min(sceneAt, i);
    }
    ASSERT_LT(sceneAt, trace.size()) << "the level was left";
    EXPECT_LT(stopAt, sceneAt);
    EXPECT_TRUE(game.audio().loopingEffects().empty());
}

} // namespace

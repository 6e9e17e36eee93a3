#pragma once
// Random input for a level's monkey test: taps, drags (some cancelled), a second finger coming and
// going during a drag, back keys and pauses, at any time. Every dialog is answered "No", so the
// level stays, unless the test answers them itself. The test says where a touch may land; half of
// the time that should be a place a player would aim at.
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "engine/math/vec2.h"
#include "game/levels/common/level_test.h"
#include "hosts/common/autoplay.h"
#include "hosts/headless/headless_game.h"

namespace leveltest {

class LevelMonkey {
public:
    // `somewhere` gives a touch position in window pixels.
    using Aim = std::function<engine::Vec2(std::mt19937&)>;

    LevelMonkey(headless::HeadlessGame& game, std::uint32_t seed, Aim somewhere)
        : game_(game), rng_(seed), somewhere_(std::move(somewhere)), dragFrom_(somewhere_) {}

    // Where drags begin (by default anywhere `somewhere` says), e.g. mostly at the tool in use.
    void dragFrom(Aim from) { dragFrom_ = std::move(from); }
    // Answers the open dialogs instead of "No" (the level may then be left and entered again).
    void answerWith(std::function<void(std::mt19937&)> answer) { answer_ = std::move(answer); }

    void run(int actions, int longestDrag = 12) {
        std::uniform_int_distribution<int> kind(0, 99);
        for (int i = 0; i < actions; ++i) {
            const int k = kind(rng_);
            if (k < 35) {
                const engine::Vec2 p = somewhere_(rng_);
                game_.touchDown(0, p);
                someFrames(2);
                game_.touchUp(0, p);
            } else if (k < 70) {
                drag(0, k < 40, longestDrag);
            } else if (k < 82) {
                const engine::Vec2 p = somewhere_(rng_);
                game_.touchDown(1, p);
                drag(0, false, longestDrag);
                game_.touchUp(1, p);
            } else if (k < 85) {
                game_.backKey();
            } else {
                game_.advance(std::uniform_real_distribution<double>(0, 2.5)(rng_));
            }
            someFrames(3);
            if (answer_)
                answer_(rng_);
            else
                stayInLevel();
        }
    }

    void stayInLevel() {
        while (!game_.openAlerts().empty())
            game_.answerAlert(-2); // "No"
    }

private:
    void someFrames(int most) { game_.frames(std::uniform_int_distribution<int>(0, most)(rng_)); }

    void drag(int id, bool cancel, int longest) {
        engine::Vec2 at = dragFrom_(rng_);
        if (!game_.touchDown(id, at))
            return;
        someFrames(3);
        const int moves = std::uniform_int_distribution<int>(1, longest)(rng_);
        const engine::Vec2 to = somewhere_(rng_);
        for (int i = 1; i <= moves; ++i) {
            at = at + (to - at) * (1.0f / static_cast<float>(moves - i + 1));
            game_.touchMove(id, at);
            someFrames(4);
        }
        if (cancel)
            game_.touchCancel(id, at);
        else
            game_.touchUp(id, at);
        someFrames(3);
    }

    headless::HeadlessGame& game_;
    std::mt19937 rng_;
    Aim somewhere_;
    Aim dragFrom_;
    std::function<void(std::mt19937&)> answer_;
};

// The autoplay player, answering the game's dialogs as a player would.
inline AutoplayBot botFor(headless::HeadlessGame& game) {
    return AutoplayBot(
        {[&game] { return !game.openAlerts().empty(); }, [&game](int code) { game.answerAlert(code); }});
}

// Hands the level to the autoplay player wherever the monkey left it and lets it play on until
// its tour ends or `stop` says so, for at most `seconds` of game time.
inline void letTheBotFinish(
    headless::HeadlessGame& game, AutoplayBot& bot, double seconds = 20 * 60,
    const std::function<bool()>& stop = [] { return false; }) {
    for (int frames = 0; frames < static_cast<int>(seconds * 60) && bot.beforeFrame(); ++frames) {
        game.frames(1);
        if (stop())
            break;
    }
}

// What every monkey test checks once its monkey is done: what the last touches started runs out for
// `settle` seconds (dialogs answered "No") and the level is still on; then the autoplay player
// picks the level up where the monkey left it, plays it to its end (the end sound, "ViewDone.mp3")
// and leaves it through the exit dialog for level select, where the check ends, with no tool's
// loop playing on. `watch` is called every frame the player plays (a test's own observation).
inline void expectTheBotFinishes(
    headless::HeadlessGame& game, LevelMonkey& monkey, const std::string& levelClass, double settle,
    const std::function<void()>& watch = [] {}) {
    game.frames(1);
    monkey.stayInLevel();
    game.advance(settle);
    monkey.stayInLevel();
    ASSERT_EQ(game.findByClass(levelClass).size(), 1u) << "still in the level";

    AutoplayBot bot = botFor(game);
    letTheBotFinish(game, bot, 20 * 60, [&] {
        if (!game.findByClass(levelClass).empty()) {
            watch();
            return false;
        }
        return !game.findByClass("LevelScreen").empty();
    });
    EXPECT_GE(effectsPlayed(game, "ViewDone.mp3"), 1) << "the level's end: " << bot.status();
    EXPECT_EQ(game.findByClass("LevelScreen").size(), 1u) << "left through the exit dialog: " << bot.status();
    EXPECT_TRUE(game.audio().loopingEffects().empty()) << "no tool's loop plays on";
}

} // namespace leveltest

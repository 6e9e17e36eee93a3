// Where the wash could go wrong: praise cut short by its own step, loops left playing when the
// player leaves, the curtain's early touches, and random times so small that a drip or a pulse
// would spin for ever inside one frame.
#include "wash_fixture.h"

namespace wash_test {
namespace {

using WashFaults = WashLevel;

class WashPraise : public WashLevel, public ::testing::WithParamInterface<int> {};

// The praise of the soap, the towels and the end plays on after its step has given the tool back.
// A towel goes back 0.2 s after its praise began, without the stops a lifted finger makes (its
// completion made them already): stopping the last one-shot then would cut the praise.
TEST_P(WashPraise, PlaysOnAfterItsStepGivesTheToolBack) {
    playSteps(GetParam());
    game.clearTrace();
    playStep(GetParam()); // the step, and a second more
    std::vector<int> praise;
    for (int n = 2; n <= 14; ++n)
        for (int id : effectIds("Appreciation" + std::to_string(n) + ".mp3"))
            praise.push_back(id);
    ASSERT_EQ(praise.size(), 1u);
    EXPECT_FALSE(stopped(praise[0])) << "the praise plays to its end";
}

INSTANTIATE_TEST_SUITE_P(Steps, WashPraise, ::testing::Values(Soap, Towel1, Towel2, Dryer));

class WashLeaving : public WashLevel, public ::testing::WithParamInterface<int> {};

// Back key, then "Yes": whatever loop plays stops with the level.
TEST_P(WashLeaving, TheLoopThatPlaysStopsWithTheLevel) {
    const int tool = GetParam();
    playSteps(tool);
    if (tool == Curtain) {
        tapCurtain();
        game.advance(2.0); // its rub loop came at 1.5 s
    } else {
        down(home(tool));
        slideTo(home(tool), {500, 250}, 6);
    }
    ASSERT_EQ(game.audio().loopingEffects().size(), 1u);
    game.backKey();
    game.frames(2);
    ASSERT_EQ(game.openAlerts().size(), 1u);
    game.answerAlert(-1); // "Yes"
    game.frames(2);
    EXPECT_EQ(game.findByClass("CarWashLevel2").size(), 0u);
    EXPECT_TRUE(game.audio().loopingEffects().empty());
}

INSTANTIATE_TEST_SUITE_P(Loops, WashLeaving, ::testing::Values(Shower, Soap, Curtain, Dryer));

// Touches come back 3 s after the curtain tap, before it is done: a tap then picks nothing and
// ends like every touch, with the rub loop stopped early; the wash itself still finishes.
TEST_F(WashFaults, ATapWhileTheCurtainStillWashesEndsItsRubEarly) {
    playUpToCurtain();
    tapCurtain();
    game.advance(3.1);
    ASSERT_EQ(game.audio().loopingEffects().size(), 1u) << "the curtain's rub";
    tap({500, 650});
    EXPECT_TRUE(game.audio().loopingEffects().empty());
    EXPECT_EQ(iconOpacities(), (std::vector<int>{100, 100, 100, 150, 100, 150})) << "nothing to pick yet";
    game.advance(3.5);
    EXPECT_EQ(hands[Curtain]->position(), (Vec2{-947, 341}));
    EXPECT_EQ(icons[Towel2]->opacity(), 255);
}

// rand() / 2^31 can come out as small as 2^-31 s: a drip or a pulse with such a cycle still lets
// every frame end, and the spots keep dripping and pulsing.
TEST_F(WashFaults, TinyRandomTimesDoNotStallAFrame) {
    const float tiny = 0x1p-31f;
    std::vector<Vec2> homes;
    for (const Node* s : spots)
        homes.push_back(s->position());
    const std::vector<Node*> driven = spotsToDrive();
    ASSERT_EQ(driven.size(), spots.size());
    for (std::size_t k = 0; k < driven.size(); ++k)
        driven[k]->runAction(k % 2 == 0 ? CarWashLevel2::dripForever(tiny, 10)
                                        : CarWashLevel2::pulseForever(tiny, tiny));
    const double before = engine::Director::instance().time();
    game.frames(3);
    EXPECT_NEAR(engine::Director::instance().time() - before, 3.0 / 60, 1e-6);
    for (const Node* s : spots) {
        EXPECT_GT(s->numberOfRunningActions(), 0u);
        EXPECT_GE(s->scaleX(), 0);
        EXPECT_LE(s->scaleX(), 1.1f + 1e-4f);
    }
    // A rinse with such times can still be wiped, and the dryer comes.
    for (std::size_t k = 0; k < driven.size(); ++k) { // the spots as they were, invisible bubbles
        driven[k]->stopAllActions();
        driven[k]->setScale(1);
        driven[k]->setPosition(homes[k]);
    }
    playUpToCurtain();
    playCurtain();
    for (Node* s : driven) {
        s->stopAllActions();
        s->runAction(CarWashLevel2::dripForever(tiny, 10));
    }
    // Drops that jump about that fast can slip between two rows: the towel goes over again.
    // Drops that jump about that fast can slip between two rows: the towel goes over again.
    for (int pass = 0; pass < 4 && icons[Dryer]->opacity() != 255; ++pass)
        playTowel(Towel2);
    EXPECT_EQ(icons[Dryer]->opacity(), 255);
}

} // namespace
} // namespace wash_test

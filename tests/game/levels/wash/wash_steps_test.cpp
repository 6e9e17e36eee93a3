// The tools one by one: what can be picked when, where the tool hangs, and how each step reaches
// its end.
#include "wash_fixture.h"

namespace wash_test {
namespace {

using WashSteps = WashLevel;

TEST_F(WashSteps, OnlyTheShowerCanBePickedAtTheStart) {
    // Sounds are counted from here, so a tap played earlier does not matter. The five refused
    // tools must add none, the shower exactly one.
    const int taps = effectsPlayed("TapItem.mp3");
    for (int tool : {Soap, Towel1, Curtain, Towel2, Dryer}) {
        SCOPED_TRACE(tool);
        tap(home(tool));
        EXPECT_EQ(icons[tool]->opacity(), 150);
    }
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), taps);
    EXPECT_EQ(hands[Curtain]->position(), (Vec2{-947, 341})) << "the curtain did not set off";
    EXPECT_TRUE(game.audio().loopingEffects().empty());

    const Vec2 at = home(Shower);
    // The slot's place serves as the finger's place too. On touch-down the tool appears 100 above
    // it, and from the first movement on it hangs 200 above, as the two position checks show.
    down(at);
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), taps + 1);
    EXPECT_EQ(icons[Shower]->opacity(), 0);
    EXPECT_EQ(hands[Shower]->position(), at + Vec2(0, 100));
    EXPECT_EQ(hands[Shower]->localZOrder(), 10);
    EXPECT_EQ(effectIds("Shower.mp3").size(), 1u);
    EXPECT_EQ(game.audio().loopingEffects().size(), 1u);
    move(at + Vec2{40, 0});
    EXPECT_EQ(hands[Shower]->position(), at + Vec2(40, 200)) << "the shower hangs 200 above the finger";
    // While held, the shower flips between its two pictures every 0.2 s.
    const std::string first = pictureOf(hands[Shower]);
    game.advance(0.2);
    EXPECT_NE(pictureOf(hands[Shower]), first);
}

TEST_F(WashSteps, LiftingMidStepKeepsTheTreatedSpotsAndTheToolComesBack) {
    // A single row at height 464 reaches some of the spots but not all, so the step is left half
    // done. The sweep returns where the finger is, and the lift has to happen there.
    const Vec2 lifted = sweep(Shower, {464}, 140, 1010, 24);
    const int wet = spotsTagged(10);
    EXPECT_GT(wet, 5);
    EXPECT_LT(wet, 34);
    // Holds for any count: 10 wet spots, for example, leave 255 - 60 = 195.
    EXPECT_EQ(dirt[0]->opacity(), 255 - 6 * wet);
    up(lifted);
    EXPECT_TRUE(game.audio().loopingEffects().empty()) << "the shower's loop stops with the lift";
    // The checks stand on both sides of the tool's return: at 0.4 s it is still in the air, at 0.6
    // s it is parked and the icon is back.
    game.advance(0.4);
    EXPECT_EQ(icons[Shower]->opacity(), 0) << "the icon shows again only after 0.49 s";
    EXPECT_NE(hands[Shower]->position(), (Vec2{100000, 100000})) << "still flying back to its slot";
    game.advance(0.2);
    EXPECT_EQ(icons[Shower]->opacity(), 255);
    EXPECT_EQ(hands[Shower]->position(), (Vec2{100000, 100000}));
    EXPECT_EQ(spotsTagged(10), wet) << "the wet spots stay wet";

    playShower(); // the next drag goes on from there
    EXPECT_EQ(spotsTagged(-1), 34);
    // The same 51 as in an unbroken step. Spots wetted before the lift are not charged again, or
    // the dirt would be fainter than 255 - 34 * 6.
    EXPECT_EQ(dirt[0]->opacity(), 51);
    EXPECT_EQ(icons[Shower]->opacity(), 100);
}

TEST_F(WashSteps, ShowerCompletesOnlyOnTheMovementAfterTheLastWetting) {
    int allWet = 0; // movements seen with every spot wet
    // The callback runs after each movement and returns false to end the sweep. It stops at the
    // first movement that leaves all 34 wet, before another one can complete the step.
    sweep(Shower, showerRows(), 140, 1010, 24, [&] {
        if (spotsTagged(10) != 34)
            return true;
        ++allWet;
        EXPECT_EQ(icons[Shower]->opacity(), 0) << "still in the hand";
        return false;
    });
    ASSERT_EQ(allWet, 1);
    EXPECT_TRUE(game.findByPicture("ToolCompleteParticle.plist").empty());
    // Where the finger goes is of no importance here; any movement with every spot already wet is
    // enough.
    move({500, 500});
    EXPECT_EQ(spotsTagged(-1), 34) << "the next movement completes the step";
    EXPECT_EQ(game.findByPicture("ToolCompleteParticle.plist").size(), 1u) << "one small burst";
    EXPECT_TRUE(game.audio().loopingEffects().empty());
}

TEST_F(WashSteps, SoapAndTowelsCompleteOnTheMovementThatTreatsTheLastSpot) {
    playShower();
    struct Step {
        int tool;
        std::vector<float> rows;
        float x0, x1;
        int steps;
    };
    const Step steps[] = {{Soap, soapRows(), 110, 1000, 24}, {Towel1, towelRows(), 100, 1000, 12}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tool);
        // The step before left every tag at -1, so 34 such tags alone would look like completion
        // before the tool has touched anything. Only after a treated spot has been seen does that
        // count mean this step is done.
        bool treating = false;
        bool completed = false;
        const Vec2 at = sweep(s.tool, s.rows, s.x0, s.x1, s.steps, [&] {
            // Unlike the shower, these tools treat the last spot and clear the tags within one
            // movement, so a full count of 34 never shows between movements.
            EXPECT_LT(spotsTagged(10), 34) << "never all treated and still waiting";
            treating = treating || spotsTagged(10) > 0;
            completed = treating && spotsTagged(-1) == 34;
            return !completed;
        });
        EXPECT_TRUE(completed);
        up(at);
        // Lets the step's finish run out, so that the next tool can be picked up.
        game.advance(1.0);
    }
    EXPECT_EQ(iconOpacities(), (std::vector<int>{100, 100, 100, 255, 100, 150}));
}

TEST_F(WashSteps, SoapBubblesComeWithTheBrushAndStopWithTheLift) {
    playShower();
    down(home(Soap));
    EXPECT_TRUE(soap->isActive());
    EXPECT_EQ(effectIds("soap rub.mp3").size(), 1u);
    const Vec2 p{400, 200};
    move(p);
    // The bubbles come from the same point as the brush, 100 above the finger, and must move along
    // with it.
    EXPECT_EQ(soap->position(), p + Vec2(0, 100));
    EXPECT_EQ(hands[Soap]->position(), p + Vec2(0, 100));
    up(p);
    EXPECT_FALSE(soap->isActive());
    EXPECT_TRUE(game.audio().loopingEffects().empty());
}

// The bubbles come out of the brush from the moment it is picked up, before it has moved at all.
TEST_F(WashSteps, SoapBubblesStartAtTheBrushWhenItIsPickedUp) {
    playShower();
    down(home(Soap));
    ASSERT_TRUE(soap->isActive());
    EXPECT_EQ(soap->position(), hands[Soap]->position()) << "at the brush, not at the layer's origin";
    EXPECT_EQ(soap->position(), home(Soap) + Vec2(0, 100));
    up(home(Soap));
}

// The drops drip in place and each bubble stands where its drop was: a spot shown by a step is at
// its home, however far its drip had taken it.
TEST_F(WashSteps, SpotsStayAtTheirHomesThroughTheStepsThatShowThem) {
    std::vector<Vec2> homes;
    for (const Node* s : spots)
        homes.push_back(s->position());
    playShower();
    for (int f = 0; f < 40; ++f) { // part of a drip: down by up to 10, then back
        game.frames(1);
        for (std::size_t k = 0; k < spots.size(); ++k) {
            ASSERT_EQ(spots[k]->position().x, homes[k].x) << k;
            ASSERT_LE(spots[k]->position().y, homes[k].y + 0.01f) << k;
            ASSERT_GE(spots[k]->position().y, homes[k].y - 10.01f) << k;
        }
    }
    playSoap();
    for (std::size_t k = 0; k < spots.size(); ++k) {
        EXPECT_EQ(pictureOf(spots[k]), "CW_Bubble.png") << k;
        EXPECT_EQ(spots[k]->position(), homes[k]) << "bubble " << k << " at its home";
    }
}

// A touch that ends with no tool in the hand leaves the last one-shot effect alone: here the soap's
// praise, while a tap on the car picks nothing.
TEST_F(WashSteps, ATouchWithNoToolInTheHandLeavesThePraisePlaying) {
    playShower();
    up(sweep(Soap, soapRows(), 110, 1000, 24));
    std::vector<int> praise;
    for (int n = 2; n <= 14; ++n)
        for (int id : effectIds("Appreciation" + std::to_string(n) + ".mp3"))
            praise.push_back(id);
    ASSERT_EQ(praise.size(), 1u);
    ASSERT_FALSE(stopped(praise[0]));
    game.advance(1.1); // touches are held for 1 s after the step
    tap({560, 330});
    EXPECT_EQ(hands[Towel1]->position(), (Vec2{100000, 100000})) << "nothing was picked";
    EXPECT_FALSE(stopped(praise[0])) << "the tap's end does not stop the praise";
}

TEST_F(WashSteps, TowelRubSoundsAtMostOnceEveryPointSixSeconds) {
    playShower();
    playSoap();
    const int before = effectsPlayed("Towel Rub.mp3");
    // The engine's clock, not the wall clock, so the bound does not depend on how fast the test
    // runs.
    const double start = engine::Director::instance().time();
    up(sweep(Towel1, towelRows(), 100, 1000, 12));
    const double took = engine::Director::instance().time() - start;
    const int rubs = effectsPlayed("Towel Rub.mp3") - before;
    EXPECT_GE(rubs, 2);
    // One sound at the start and one more for every full 0.6 s. A sweep of 2.0 s allows 3 + 1 = 4:
    // at 0, 0.6, 1.2 and 1.8 s.
    EXPECT_LE(rubs, static_cast<int>(took / 0.6) + 1);
}

TEST_F(WashSteps, TouchesWaitOutEachStepsFinish) {
    playShower();
    playSoap();
    // The first towel's step: touches come back 0.3 s after its completion.
    const Vec2 at = sweep(Towel1, towelRows(), 100, 1000, 12);
    EXPECT_EQ(icons[Towel1]->opacity(), 0) << "the towel stays in the hand until its callback";
    // The icons have already changed at 0.25 s, but touches are not back until 0.3 s. A bright
    // curtain icon therefore does not yet mean that it can be tapped.
    game.advance(0.25);
    EXPECT_EQ(icons[Curtain]->opacity(), 255);
    EXPECT_EQ(icons[Towel1]->opacity(), 100);
    up(at);
    // Brings the time since completion to at least 0.45 s, past the 0.3 s.
    game.advance(0.2);
    tapCurtain();
    EXPECT_EQ(icons[Curtain]->opacity(), 150) << "touches were back: the curtain set off";
}

TEST_F(WashSteps, DryerCountsFourSecondsOverTheCarAndStartsAgainWhenItLeaves) {
    playUpToCurtain();
    playCurtain();
    playTowel(Towel2);
    const Vec2 over{500, 250};
    const Vec2 away{500, 740}; // the dryer hangs far above the car
    down(home(Dryer));
    EXPECT_EQ(effectIds("blower.mp3").size(), 1u);
    slideTo(home(Dryer), over, 10);
    // One second short of the four the dryer needs.
    game.advance(3.0);
    slideTo(over, away, 4);
    // Makes sure the test really took the dryer off the car. Its box must be clear of the car's,
    // not just the finger.
    ASSERT_FALSE(hands[Dryer]->boundingBox().intersects(car->boundingBox()));
    EXPECT_EQ(hands[Dryer]->numberOfRunningActions(), 0u) << "the count is dropped";
    slideTo(away, over, 4);
    // If the first 3 s still counted, the step would have ended after 1 s more. Silence here shows
    // that the count began anew.
    game.advance(3.8);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 0) << "the count started again";
    // Moving while over the car does not restart it.
    move(over + Vec2{10, 0});
    // 3.8 + 0.3 = 4.1 s over the car. Had the small move restarted the count, only 0.3 s would
    // have passed and the burst would be missing.
    game.advance(0.3);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1);
    EXPECT_TRUE(game.audio().loopingEffects().empty());
    up(over + Vec2{10, 0});
}

} // namespace
} // namespace wash_test

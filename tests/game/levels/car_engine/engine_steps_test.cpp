// The hub's tool steps: what can be picked when, the hit rules, the loops, drops and busy times.
#include "car_engine_fixture.h"

namespace car_engine_test {
namespace {

// Drives the five panel tools through a level held in the headless host, reading the outcome from
// node positions, opacities, pictures and played sounds. The checks share a few signs: a hand
// stands at kParked while its tool is not carried, an icon drops to opacity 0 while its tool is
// out, and a target goes from 255 to 254 at the moment it is hit. Tests for later tools first play
// the earlier steps in order, because a tool can be picked only during its own step. Waits between
// actions add up, so changing one shifts each later check in the same test.
class EngineSteps : public EngineLevel {
protected:
    static constexpr Vec2 kParked{100000, 100000};
    // Plays the tool steps before the given one.
    void playUpTo(int tool) {
        // Relies on the tool constants rising in the order of play. For Torch it plays Screwdriver
        // and Hammer; for Screwdriver it plays nothing.
        for (int t = Screwdriver; t < tool; ++t)
            playToolStep(t);
    }
    int placedArrows() const {
        int n = 0;
        // An arrow counts as placed when its x is below 5000, far beyond the engine's coordinates,
        // so one kept out of sight is not counted.
        for (const Node* a : arrows)
            n += a->position().x < 5000 ? 1 : 0;
        return n;
    }
    // Somewhere over the engine where no tool finds anything to do.
    static Vec2 emptySpot() { return {560, 250}; }
};

TEST_F(EngineSteps, OnlyTheActiveToolCanBePicked) {
    for (int tool : {Hammer, Torch, Brush, WaterCan}) {
        tap(inLevel(icons[tool]));
        EXPECT_EQ(icons[tool]->opacity(), 150) << tool;
        EXPECT_EQ(hands[tool]->position(), kParked) << tool;
    }
    // While the screwdriver is held, nothing else is taken.
    down(inLevel(icons[Screwdriver]));
    EXPECT_EQ(hands[Screwdriver]->position(), inLevel(icons[Screwdriver]) + Vec2(0, 50));
    // Finger 1 taps because finger 0 is still down on the screwdriver.
    tap(inLevel(icons[Hammer]), 1);
    EXPECT_EQ(icons[Hammer]->opacity(), 150);
}

TEST_F(EngineSteps, ScrewdriverTipMustComeWithinFifteenOfAScrew) {
    const Vec2 screw = inLevel(screws[2]);
    down(inLevel(icons[Screwdriver]));
    EXPECT_EQ(placedArrows(), 5) << "an arrow on every screw";
    // The limit is strict: at 15 the hand just follows the finger, while at 14 it hits and jumps
    // the remaining distance onto the screw.
    move(fingerFor(Screwdriver, screw) + Vec2{15, 0});
    EXPECT_EQ(screws[2]->opacity(), 255) << "15 away is not a hit";
    EXPECT_LT(hands[Screwdriver]->position().distance(screw + Vec2(15, 0)), 0.01f);
    move(fingerFor(Screwdriver, screw) + Vec2{14, 0});
    EXPECT_EQ(screws[2]->opacity(), 254);
    EXPECT_LT(hands[Screwdriver]->position().distance(screw), 0.01f) << "the screwdriver sits on the screw";
    EXPECT_EQ(placedArrows(), 0);
    EXPECT_EQ(effectsPlayed("screw pull from tyre.mp3"), 1);
    // The three waits from here come to 1.5 s after the hit: the screw is out by 1.05, the hand is
    // moving away by 1.25 and parked by 1.5.
    game.advance(1.05);
    EXPECT_EQ(screws[2]->position(), Vec2(159.64f, 174.94f) + Vec2(-15, 15));
    EXPECT_EQ(pictureOf(screws[2]), "EV_BonetScroo_1.png");
    game.advance(0.2);
    EXPECT_LT(hands[Screwdriver]->position().x, inLevel(screws[2]).x) << "on its way back to the panel";
    game.advance(0.25);
    EXPECT_EQ(hands[Screwdriver]->position(), kParked);
    EXPECT_EQ(icons[Screwdriver]->opacity(), 255);
}

TEST_F(EngineSteps, ADropInEmptySpaceGivesTheToolBackAndHoldsTouchesHalfASecond) {
    carry(Screwdriver, emptySpot());
    up(fingerFor(Screwdriver, emptySpot()));
    EXPECT_EQ(placedArrows(), 0);
    game.advance(0.3);
    EXPECT_EQ(icons[Screwdriver]->opacity(), 0);
    // This tap falls inside the half-second hold, so it must not pick the tool up again. Its two
    // frames also count towards the hold.
    tap(inLevel(icons[Screwdriver]));
    EXPECT_LT(hands[Screwdriver]->position().x, 5000) << "still flying home";
    game.advance(0.15);
    EXPECT_EQ(icons[Screwdriver]->opacity(), 255);
    EXPECT_EQ(hands[Screwdriver]->position(), kParked);
    game.advance(0.05);
    down(inLevel(icons[Screwdriver]));
    EXPECT_EQ(icons[Screwdriver]->opacity(), 0) << "picked again once the hold is over";
}

TEST_F(EngineSteps, EachDirtSpotTakesTwoStrikesOrPasses) {
    playUpTo(Hammer);
    for (int tool : {Hammer, Torch, Brush}) {
        SCOPED_TRACE(tool);
        // The middle spot of three is worked first, so that a strike spilling over to either
        // neighbour would show in their opacity.
        const Node* spot = spotsOf(tool)[1];
        carry(tool, inLevel(spot));
        EXPECT_EQ(spot->opacity(), 254);
        // The hammer lands its first strike 0.1 s after the hit, the torch and brush finish a
        // first pass at 0.5 s. The extra 0.02 steps just past that moment, and the second follows
        // within another half second.
        const double first = tool == Hammer ? 0.1 : 0.5;
        game.advance(first + 0.02);
        EXPECT_EQ(spot->opacity(), 127);
        game.advance(0.5);
        EXPECT_EQ(spot->opacity(), 0);
        EXPECT_EQ(spotsOf(tool)[0]->opacity(), 255);
        EXPECT_EQ(spotsOf(tool)[2]->opacity(), 255);
        game.advance(1.0);
        up(fingerFor(tool, inLevel(spot)));
        // The next pick points only at the spots left.
        down(inLevel(icons[tool]));
        EXPECT_EQ(placedArrows(), 2);
        up(inLevel(icons[tool]));
        // Letting go over the icon is a drop without a hit, so its half-second hold must run out
        // before the next pick.
        game.advance(0.6);
        for (const Node* other : {spotsOf(tool)[0], spotsOf(tool)[2]})
            useOn(tool, inLevel(other));
        game.advance(0.5);
    }
    // Three spots at two strikes each make six.
    EXPECT_EQ(effectsPlayed("hammer.mp3"), 6);
    EXPECT_EQ(step(), 5);
}

TEST_F(EngineSteps, WeldingLoopEndsWithADropButOutlastsAHitUntilTheSecondPass) {
    playUpTo(Torch);
    down(inLevel(icons[Torch]));
    EXPECT_TRUE(loopPlaying("gas welding.mp3"));
    move(emptySpot());
    up(emptySpot());
    EXPECT_FALSE(loopPlaying("gas welding.mp3"));
    game.advance(0.6);

    carry(Torch, inLevel(weldingDirts[0]));
    EXPECT_EQ(weldingDirts[0]->opacity(), 254);
    // Lifting right after the hit separates this case from the drop above, where the loop stopped
    // at once.
    up(fingerFor(Torch, inLevel(weldingDirts[0])));
    EXPECT_TRUE(loopPlaying("gas welding.mp3")) << "the torch works on after the finger lifts";
    game.advance(0.6);
    EXPECT_EQ(weldingDirts[0]->opacity(), 127);
    EXPECT_TRUE(loopPlaying("gas welding.mp3"));
    // 0.6 + 0.45 = 1.05 s, just past the second pass at about 1 s.
    game.advance(0.45);
    EXPECT_EQ(weldingDirts[0]->opacity(), 0);
    EXPECT_FALSE(loopPlaying("gas welding.mp3"));
}

TEST_F(EngineSteps, BrushLoopRunsFromTheHitToTheSecondPass) {
    playUpTo(Brush);
    down(inLevel(icons[Brush]));
    // Unlike the torch, the brush is silent when picked up and starts its loop on the hit.
    EXPECT_FALSE(loopPlaying("painting sound.mp3"));
    up(inLevel(icons[Brush]));
    game.advance(0.6);
    carry(Brush, inLevel(brushDirts[2]));
    EXPECT_TRUE(loopPlaying("painting sound.mp3"));
    game.advance(0.55);
    EXPECT_TRUE(loopPlaying("painting sound.mp3"));
    game.advance(0.5);
    EXPECT_FALSE(loopPlaying("painting sound.mp3"));
}

TEST_F(EngineSteps, OnePourFillsTheCap) {
    playUpTo(WaterCan);
    EXPECT_EQ(cap->opacity(), 255);
    down(inLevel(icons[WaterCan]));
    EXPECT_EQ(placedArrows(), 1);
    // Just x is compared, since an arrow bounces up and down over its target.
    EXPECT_EQ(arrows[0]->position().x, cap->position().x);
    move(fingerFor(WaterCan, inLevel(cap)));
    EXPECT_EQ(hands[WaterCan]->position(), cap->position() + Vec2(5, 0)) << "the can sits on the cap";
    const auto splashes = game.findByPicture("EV_UseTool_5_Water_1.png");
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0]->position(), cap->position() + Vec2(4, -16));
    game.advance(0.85);
    // Both splash pictures are looked for, as finding one absent could merely mean the other is
    // showing.
    EXPECT_TRUE(game.findByPicture("EV_UseTool_5_Water_1.png").empty() &&
                game.findByPicture("EV_UseTool_5_Water_2.png").empty())
        << "the splash is gone after four rounds";
    // The waits straddle each moment: 0.85 + 0.3 = 1.15 s is before the cap goes at 1.2, 1.25 is
    // after it, and 1.45 is past the step change at 1.4.
    game.advance(0.3);
    EXPECT_EQ(cap->opacity(), 255);
    game.advance(0.1);
    EXPECT_EQ(cap->opacity(), 0) << "the cap goes 1.2 s after the pour";
    EXPECT_EQ(step(), 5);
    game.advance(0.2);
    EXPECT_EQ(step(), 6) << "the wires come 1.4 s after it";
    EXPECT_EQ(placedArrows(), 4);
    EXPECT_EQ(effectsPlayed("Fuel_Filling.mp3"), 1);
}

// The fifth screw of the first pass sets all five back to 255 while its own turn still runs, so
// when the screwdriver comes back for the second pass every screw has its arrow again.
TEST_F(EngineSteps, TheSecondPassShowsAnArrowOnEveryScrew) {
    // Plays one whole round, tools first and then the three popups, which brings the level back to
    // step 1.
    for (int tool : {Screwdriver, Hammer, Torch, Brush, WaterCan})
        playToolStep(tool);
    game.advance(0.6);
    playCables();
    playPipes();
    playLights();
    game.advance(1.1); // the panel and bonnet are back
    ASSERT_EQ(step(), 1);
    down(inLevel(icons[Screwdriver]));
    ASSERT_EQ(placedArrows(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Vec2 screw = inLevel(screws[i]);
        // The arrow may be caught at any height of its jump, so y is checked as a range from the
        // screw to 25 above it, while x must match.
        EXPECT_NEAR(arrows[i]->position().x, screw.x, 0.01f);
        EXPECT_GE(arrows[i]->position().y, screw.y - 0.01f);
        EXPECT_LE(arrows[i]->position().y, screw.y + 25.01f) << "jumping over the screw";
    }
    up(inLevel(icons[Screwdriver]));
}

TEST_F(EngineSteps, ASecondFingerWorksTheToolTheFirstHolds) {
    down(inLevel(icons[Screwdriver]));
    // Finger 0 stays down throughout. Finger 1 lands away from any target, then carries the tool
    // to the screw.
    down(emptySpot(), 1);
    move(fingerFor(Screwdriver, inLevel(screws[0])), 1);
    EXPECT_EQ(screws[0]->opacity(), 254) << "the held tool follows any finger";
}

} // namespace
} // namespace car_engine_test

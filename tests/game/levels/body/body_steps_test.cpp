// The tool steps one at a time: the gauge, the hammer's blows, the towel's count, giving a tool
// back, and what happens between steps.
#include "body_fixture.h"

namespace body_test {
namespace {

using BodySteps = BodyLevel;

// The count needs one tick more than the steps up to 15, because the gauge leaves only on the tick
// after 15 is shown: 15 - 7 + 1 = 9 ticks from 7, and 15 - 10 + 1 = 6 from 10.
struct TickCase {
    int start;
    int ticks;
};
// GoogleTest finds this function through the type's namespace and prints the case with it instead
// of its raw bytes.
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << "start " << c.start;
}

class PressureTicks : public BodyLevel, public ::testing::WithParamInterface<TickCase> {};

// Steps frame by frame, notes when the needle starts and when the gauge leaves, and compares the
// time between them with the number of ticks.
TEST_P(PressureTicks, TheGaugeCountsToFifteenThreeTicksASecond) {
    const TickCase c = GetParam();
    // The level is entered again with a seed that yields the wanted start value; the assertion
    // below makes sure it did before anything is timed.
    enterLevel(seedForStartValue(c.start));
    ASSERT_EQ(label->string(), std::to_string(c.start));
    carry(Pump, tyres[0]);
    // -1 stands for not seen yet. Both moments are set back by one frame, to the time before the
    // frame that showed the change, so the difference between them is not affected.
    double needleStarts = -1, gaugeLeaves = -1;
    std::vector<std::string> shown{label->string()};
    for (int f = 0; f < 5 * 60 && gaugeLeaves < 0; ++f) {
        game.frames(1);
        const double now = engine::Director::instance().time();
        if (needleStarts < 0 && pin->rotation() > -75)
            needleStarts = now - 1.0 / 60;
        // The gauge is also above 0.5 while it slides in from 1000. Waiting for the needle first
        // keeps that way down from being taken for the leaving.
        if (clock->position().y > 0.5f && needleStarts > 0)
            gaugeLeaves = now - 1.0 / 60;
        // Only changes are recorded, so each number appears once however many frames it stays.
        if (label->string() != shown.back())
            shown.push_back(label->string());
    }
    ASSERT_GT(gaugeLeaves, 0);
    // 2.7 s for nine ticks, 1.8 s for six, give or take one frame.
    EXPECT_NEAR(gaugeLeaves - needleStarts, 0.3 * c.ticks, 1.01 / 60);
    // It counts one by one from the start to 15, then the needle goes back for a fresh value.
    ASSERT_GE(shown.size(), static_cast<std::size_t>(16 - c.start));
    // From 7 the first nine entries must be 7 to 15. A fresh start value may follow them, which is
    // why the size above is only a lower bound.
    for (int i = 0; i <= 15 - c.start; ++i)
        EXPECT_EQ(shown[i], std::to_string(c.start + i));
}

// The two ends of the range of start values, 7 and 10. The names become start7 and start10;
// GoogleTest needs them unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(, PressureTicks, ::testing::Values(TickCase{7, 9}, TickCase{10, 6}),
                         [](const auto& p) { return "start" + std::to_string(p.param.start); });

TEST_F(BodySteps, APumpedTyreIsNotPumpedAgainAndTheSecondGetsAFreshValue) {
    useTool(Pump, tyres[0], holdFor(Pump));
    ASSERT_EQ(tyres[0]->opacity(), 254);
    const std::string fresh = label->string();
    EXPECT_GE(std::stoi(fresh), 7);
    EXPECT_LE(std::stoi(fresh), 10);
    EXPECT_EQ(icons[Pump]->opacity(), 255) << "the pump stays the tool until both tyres are done";
    EXPECT_EQ(icons[Hammer]->opacity(), 150);

    carry(Pump, tyres[0]);
    // Off a target the pump hangs 100 above the finger, on a hit it snaps to the tyre. Its
    // position therefore tells that this touch did not count as a hit.
    EXPECT_EQ(hands[Pump]->position(), finger + Vec2(0, 100)) << "the pump just follows the finger";
    game.advance(1.5);
    EXPECT_FLOAT_EQ(clock->position().y, 1000) << "no gauge for a pumped tyre";
    EXPECT_EQ(label->string(), fresh);
    // The second tyre counts from the fresh value.
    slideTo(finger, fingerFor(Pump, tyres[1]));
    // The same touch goes on to the second tyre without a lift. The fixture's finger is set by
    // hand so that the later up(finger) lifts where the touch really is.
    finger = fingerFor(Pump, tyres[1]);
    EXPECT_EQ(tyres[1]->opacity(), 254);
    // 1 s until the needle starts, 0.3 s for the first tick and one frame to spare: the label has
    // gone up by exactly one.
    game.advance(1.0 + 0.3 + 1.0 / 60);
    EXPECT_EQ(label->string(), std::to_string(std::stoi(fresh) + 1));
    // Together with the 1.3 s above this makes 4.8 s, longer than the slowest count of 3.7 s.
    game.advance(3.5);
    up(finger);
    game.advance(0.6);
    EXPECT_EQ(icons[Pump]->opacity(), 150);
    EXPECT_EQ(icons[Hammer]->opacity(), 255);
}

TEST_F(BodySteps, ALiftBeforeAnyHitGivesTheToolBackAndStopsTheWeldingLoop) {
    playUpTo(Torch);
    // The torch can be picked only once the pump, hammer, oil and paint steps are done.
    const Vec2 slot = home(Torch);
    down(slot);
    EXPECT_EQ(icons[Torch]->opacity(), 0);
    EXPECT_TRUE(loopPlaying()) << "the torch burns in the hand";
    EXPECT_EQ(effectsPlayed("gas welding.mp3"), 1);
    const Vec2 nowhere{400, 650}; // over the sky, far from every scratch
    slideTo(slot, nowhere);
    EXPECT_EQ(hands[Torch]->position(), nowhere);
    up(nowhere);
    EXPECT_FALSE(loopPlaying()) << "the loop stops at the lift";
    // The two waits end 0.47 s and 0.52 s after the lift, on either side of the icon's return at
    // 0.49 s and the parking at 0.5 s.
    game.advance(0.47);
    EXPECT_EQ(icons[Torch]->opacity(), 0);
    EXPECT_GT(hands[Torch]->position().distance(slot), 1) << "still flying home";
    game.advance(0.05);
    EXPECT_EQ(icons[Torch]->opacity(), 255) << "the icon is back 0.49 s after the lift";
    EXPECT_EQ(hands[Torch]->position(), (Vec2{100000, 100000})) << "parked after 0.5 s at its slot";
    for (const Node* s : scratches)
        EXPECT_EQ(s->opacity(), 255);
}

TEST_F(BodySteps, FiveBlowsTakeADentFrom254ToNothing) {
    playUpTo(Hammer);
    carry(Hammer, dents[0]);
    ASSERT_EQ(effectsPlayed("hammer.mp3"), 1) << "the first blow comes with the hit";
    // The list starts after the first blow, which has already taken 254 to 204. Each blow takes
    // 50, but the fifth goes from 54 straight to 0 and leaves no remainder of 4.
    std::vector<int> seen{dents[0]->opacity()};
    for (int f = 0; f < 120; ++f) {
        game.frames(1);
        if (dents[0]->opacity() != seen.back())
            seen.push_back(dents[0]->opacity());
    }
    EXPECT_EQ(seen, (std::vector<int>{204, 154, 104, 54, 0}));
    EXPECT_EQ(effectsPlayed("hammer.mp3"), 5);
    EXPECT_EQ(dents[1]->opacity(), 255);
    EXPECT_EQ(dents[2]->opacity(), 255);
    // The 120 frames make exactly 2 s, so the tool is still on its way home.
    EXPECT_EQ(icons[Hammer]->opacity(), 0) << "given back at 2 s, the icon shows 0.49 s later";
    game.advance(0.5);
    EXPECT_EQ(icons[Hammer]->opacity(), 255);
}

TEST_F(BodySteps, TheTowelCountRestartsWhenItLeavesTheCar) {
    playUpTo(Towel);
    carry(Towel, car);
    game.advance(1.5);
    const Vec2 offCar{finger.x, 650}; // the towel over the sky
    // One move off the car is enough to drop the count. The finger field still holds the point on
    // the car, so the next move goes straight back there.
    move(offCar);
    move(finger);
    game.advance(1.5);
    EXPECT_NE(car->tag(), 2) << "three seconds of rubbing, but not two in a row";
    // 1.5 + 0.6 s since the return is just over the two seconds needed in a row.
    game.advance(0.6);
    EXPECT_EQ(car->tag(), 2) << "kept still over the car, the count finishes";
    up(finger);
}

// The rub sound comes with the towel's first touch of the car, not a beat later, and however
// busily the towel rubs it plays at most once every 0.8 s.
TEST_F(BodySteps, TheTowelRubsOnItsFirstTouchThenAtMostEveryEightTenthsOfASecond) {
    playUpTo(Towel);
    // Reads the whole audio log at every call, so each result holds all rub sounds since the level
    // began, in order of time.
    auto rubs = [this] {
        std::vector<double> at;
        for (const auto& e : game.events("audio"))
            if (e.str("op") == "effect" && e.str("file") == "Towel Rub.mp3")
                at.push_back(e.t());
        return at;
    };
    ASSERT_TRUE(rubs().empty());
    down(home(Towel));
    finger = fingerFor(Towel, car);
    move(finger); // straight onto the car
    const double touched = engine::Director::instance().time();
    ASSERT_EQ(rubs().size(), 1u) << "the first touch of the car rubs";
    EXPECT_NEAR(rubs()[0], touched, 1e-6);
    // The moves swing 6 to each side, so the towel gets a touch event every frame without leaving
    // the car. 110 frames have room for rubs at 0, 0.8 and 1.6 s; the next would be due at 2.4 s.
    for (int f = 0; f < 110; ++f) // 1.83 s of rubbing, a move every frame, short of the 2 s count
        move(finger + Vec2{f % 2 == 0 ? 6.0f : -6.0f, 0});
    const std::vector<double> at = rubs();
    ASSERT_EQ(at.size(), 3u) << "at 0, 0.8 and 1.6 s";
    // A rub can sound only on a frame, so the gap may be off by up to one.
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 0.8, 1.01 / 60);
    up(finger);
}

TEST_F(BodySteps, ThePaintGunCanMeetBothPatchesAtOnceAndNoLoopOutlivesIt) {
    playUpTo(PaintGun);
    // The gun hangs up and left of the finger: from here it reaches from one patch to the other.
    const Vec2 between{patches[0]->boundingBox().minX() + 16, 250};
    // A precondition of the test: a point 150 left of the finger must still reach the right edge
    // of the second patch. If the patches or the gun move, this fails before the touches do.
    ASSERT_LE(between.x - 150, patches[1]->boundingBox().maxX());
    down(home(PaintGun));
    // The first slide stays at y 650, above the car, so the gun meets no patch on the way.
    // Otherwise one of them would be taken before the other.
    slideTo(home(PaintGun), {between.x, 650});
    move(between); // one quick movement down onto both
    EXPECT_LT(patches[0]->opacity(), 255) << "taken, and fading from 254";
    EXPECT_LT(patches[1]->opacity(), 255);
    EXPECT_EQ(effectsPlayed("painting sound.mp3"), 2);
    // Both hits play the sound, yet only one loop may be left running, or the end of the step
    // could leave the other one playing.
    EXPECT_EQ(game.audio().loopingEffects().size(), 1u) << "one loop at a time";
    game.advance(2.2);
    EXPECT_FALSE(loopPlaying());
    up(between);
    game.advance(0.6);
    EXPECT_EQ(patches[0]->opacity(), 0);
    EXPECT_EQ(patches[1]->opacity(), 0);
    EXPECT_EQ(icons[PaintGun]->opacity(), 150);
    EXPECT_EQ(icons[Torch]->opacity(), 255);
}

TEST_F(BodySteps, ALiftInTheLastTenthOfThePourStillEndsTheOilStep) {
    playUpTo(OilCan);
    carry(OilCan, filler);
    game.advance(4.5 + 1.0 / 60); // touches are back, the pour has 0.1 s to go
    EXPECT_EQ(icons[OilCan]->opacity(), 0);
    up(finger);
    EXPECT_FALSE(loopPlaying()) << "the lift stops the pour sound";
    // Carries the test past the end of the pour and the 0.5 s flight home, so a loop started late
    // or a step left open would show here.
    game.advance(0.6);
    EXPECT_FALSE(loopPlaying());
    EXPECT_FLOAT_EQ(oilBar->percentage(), 100);
    EXPECT_FALSE(filler->isVisible());
    EXPECT_EQ(filler->tag(), 2);
    EXPECT_EQ(icons[OilCan]->opacity(), 150) << "the step still ends";
    EXPECT_EQ(icons[PaintGun]->opacity(), 255);
    // The gauge needs longer to slide out than the tool to fly home, so it is checked 1.1 s after
    // the lift.
    game.advance(0.5);
    EXPECT_FLOAT_EQ(oilGauge->position().x, 1898);
    EXPECT_FLOAT_EQ(hands[OilCan]->rotation(), 0);
}

TEST_F(BodySteps, ASecondFingerDrivesTheToolInTheHand) {
    down(home(Pump), 0);
    const Vec2 other{600, 650};
    down(other, 1);
    EXPECT_EQ(icons[Pump]->opacity(), 0) << "the second finger picks nothing";
    move(other + Vec2{-50, 0}, 1);
    // The usual offset of (0, 100), measured from the second finger although the first one picked
    // the pump.
    EXPECT_EQ(hands[Pump]->position(), other + Vec2(-50, 100));
    up(other + Vec2{-50, 0}, 1);
    game.advance(0.6);
    EXPECT_EQ(hands[Pump]->position(), (Vec2{100000, 100000})) << "its lift gives the tool back";
    EXPECT_EQ(icons[Pump]->opacity(), 255);
    // The first finger was down all along; its lift comes last, when no tool is in the hand any
    // more.
    up(home(Pump), 0);
}

TEST_F(BodySteps, HintArrowsPointAtWhatTheToolInTheHandStillHasToDo) {
    struct Hint {
        int tool;
        std::vector<Vec2> at; // arrow k's base; the rest stay parked
    };
    auto bases = [](const std::vector<const Node*>& targets, Vec2 offset) {
        // Arrow k belongs to target k and stands at a fixed offset from it.
        std::vector<Vec2> v;
        for (const Node* t : targets)
            v.push_back(t->position() + offset);
        return v;
    };
    const std::vector<Hint> hints{
        {Pump, bases(tyres, {40, 50})},      {Hammer, bases(dents, {0, 80})},    {OilCan, {{240, 393}}},
        {PaintGun, bases(patches, {0, 80})}, {Torch, bases(scratches, {0, 80})}, {Towel, {{603, 374}}},
    };
    for (const Hint& h : hints) {
        SCOPED_TRACE(h.tool);
        down(home(h.tool));
        for (std::size_t k = 0; k < 3; ++k) {
            // Arrows beyond the tool's targets must stay parked: the pump uses two of the three,
            // the oil can and the towel one each.
            const Vec2 base = k < h.at.size() ? h.at[k] : Vec2{100000, 100000};
            EXPECT_FLOAT_EQ(arrows[k]->position().x, base.x);
            // Placed mid-bob, an arrow keeps bobbing around where it was put.
            EXPECT_NEAR(arrows[k]->position().y, base.y, 25.01f);
        }
        // Lifting at the slot leaves the step undone. After the flight home playStep completes it,
        // which lights the next tool in the list; without that the next down would pick nothing.
        up(home(h.tool));
        for (const Node* a : arrows)
            EXPECT_FLOAT_EQ(a->position().x, 100000) << "the lift parks the arrows";
        game.advance(0.6);
        playStep(h.tool);
    }
}

TEST_F(BodySteps, AnArrowLeavesATargetOnceItIsTreated) {
    // The second tyre is pumped first on purpose: arrow 0 must stay with tyre 0 and arrow 1 stay
    // parked, so arrows do not move up to fill a gap.
    useTool(Pump, tyres[1], holdFor(Pump));
    down(home(Pump));
    EXPECT_FLOAT_EQ(arrows[0]->position().x, tyres[0]->position().x + 40);
    EXPECT_FLOAT_EQ(arrows[1]->position().x, 100000) << "the pumped tyre has no arrow";
    up(home(Pump));
}

TEST_F(BodySteps, TheEndSpeaksItsPraiseAndThenNothingCanBePicked) {
    playUpTo(Towel);
    carry(Towel, car);
    game.advance(2.1);
    ASSERT_EQ(car->tag(), 2);
    // Holds the sound's id, so that a later stop event can be matched to the praise and not to
    // some other sound.
    std::optional<double> praise;
    for (const auto& e : game.events("audio"))
        if (e.str("op") == "effect" && startsWith(e.str("file").value_or(""), "Appreciation"))
            praise = e.num("id");
    ASSERT_TRUE(praise) << "a praise voice";
    up(finger); // the finger lifts while the voice speaks
    game.advance(1.5);
    for (const auto& e : game.events("audio"))
        EXPECT_FALSE(e.str("op") == "stop" && e.num("id") == praise) << "the praise is cut";

    // Tries every tool with a full drag onto the car. None may leave its parking place or change
    // its icon.
    for (int tool = Pump; tool <= Towel; ++tool) {
        down(home(tool));
        slideTo(home(tool), {500, 300});
        up({500, 300});
    }
    for (const Node* hand : hands)
        EXPECT_EQ(hand->position(), (Vec2{100000, 100000}));
    for (const Node* icon : icons)
        EXPECT_EQ(icon->opacity(), 150);
    // Ten seconds on an action is still running, so the pulse has not come to an end.
    game.advance(10);
    EXPECT_GT(setting->numberOfRunningActions(), 0u) << "the setting button keeps pulsing";
}

} // namespace
} // namespace body_test

// The hit rule and the tool steps at their edges.
#include "tyre_fixture.h"

namespace tyre_test {
namespace {

using TyreTools = TyreLevel;

TEST_F(TyreTools, ToolOverAHoleDoesNothingWhileTheFingerIsOutsideTheWindow) {
    openWheel(0); // not scrolled: the second screw sits above the window
    const Vec2 screw = hitPoint(Screw, 1);
    ASSERT_GT(screw.y, window().maxY());
    const Vec2 outside{540, window().maxY() + 10};
    carry(Screw, outside + Vec2{0, 100});
    ASSERT_TRUE(hands[Screw]->boundingBox().contains(screw)) << "the tool covers the screw";
    EXPECT_NE(screws[1]->tag(), 2);
    EXPECT_EQ(hands[Screw]->position(), outside + Vec2(0, 100)) << "still hanging from the finger";

    const Vec2 inside{540, window().maxY() - 8};
    move(inside);
    EXPECT_EQ(screws[1]->tag(), 2) << "the same cover with the finger inside works";
    EXPECT_NE(screws[0]->tag(), 2);
}

TEST_F(TyreTools, FirstHoleWinsWhenBothAreCoveredThenTheOtherIsStillTested) {
    openWheel(0);
    scrollDown();
    // Locked, the screws are 180 apart; the puller (240 high) can cover both at once.
    carry(Screw, {centreInLevel(icons[Screw]).x, 300});
    ASSERT_EQ(container->position().y, -180);
    const Vec2 both = Vec2{(hitPoint(Screw, 0).x + hitPoint(Screw, 1).x) / 2, hitPoint(Screw, 0).y - 10};
    move(both);
    EXPECT_EQ(screws[0]->tag(), 2);
    EXPECT_NE(screws[1]->tag(), 2) << "one hole per move";
    game.advance(2.2);
    up(both);
    game.advance(0.5);

    // The first hole no longer needs the puller: the same cover now works on the second.
    carry(Screw, {centreInLevel(icons[Screw]).x, 300});
    move(both);
    EXPECT_EQ(screws[1]->tag(), 2);
    game.advance(2.2);
    up(both);
}

TEST_F(TyreTools, WaterToolAndTowelComeBackTiltedButStartEveryMoveUpright) {
    playSteps({{Screw, 0}, {Screw, 1}});
    for (const int tool : {Water, Towel}) {
        SCOPED_TRACE(tool);
        useTool(tool, 0);
        EXPECT_NE(hands[tool]->rotation(), 0) << "its completion cut the tilt short";
        const Vec2 start = home(tool);
        down(start);
        move(start + Vec2{20, 0});
        EXPECT_EQ(hands[tool]->rotation(), 0);
        up(start + Vec2{20, 0});
        game.advance(0.5);
        useTool(tool, 1);
    }
    EXPECT_EQ(bars[0]->opacity(), 0);
    EXPECT_EQ(bars[1]->opacity(), 0);
}

TEST_F(TyreTools, HintArrowsShowOnlyOverHolesThatStillNeedTheTool) {
    openWheel(0);
    scrollDown();
    useTool(Screw, 1);
    down(home(Screw));
    EXPECT_EQ(holeArrows[0]->opacity(), 255);
    EXPECT_EQ(holeArrows[1]->opacity(), 0);
    up(home(Screw));
    EXPECT_EQ(holeArrows[0]->opacity(), 0) << "a touch end hides them";
    game.advance(0.5);
    useTool(Screw, 0);
    useTool(Water, 0);
    useTool(Water, 1);
    useTool(Towel, 0);
    useTool(Towel, 1);
    useTool(Cream, 0);
    useTool(Cream, 1);
    useTool(4, 0, 0.1);
    useTool(5, 1, 0.1);
    useTool(Finisher, 0);
    // Picking up the finishing tool shows arrows only where a plug is still in.
    down(home(Finisher));
    EXPECT_EQ(holeArrows[0]->opacity(), 0);
    EXPECT_EQ(holeArrows[1]->opacity(), 255);
    up(home(Finisher));
}

TEST_F(TyreTools, APlugOnAPluggedHoleIsNotUsedUp) {
    playUpToPlugs();
    useTool(4, 0, 0.1);
    ASSERT_EQ(plugs[0]->opacity(), 255);
    carry(6, hitPoint(6, 0));
    EXPECT_EQ(icons[6]->opacity(), 0) << "in the hand";
    up(fingerUnder(hitPoint(6, 0)));
    game.advance(0.4);
    EXPECT_EQ(icons[6]->opacity(), 255) << "given back, still usable";
    EXPECT_EQ(plugs[1]->opacity(), 0);
}

// The steps in the order a wheel needs them, each hole once.
const std::vector<std::pair<int, int>> kRoute{{Screw, 0}, {Screw, 1}, {Water, 0}, {Water, 1}, {Towel, 0},
                                              {Towel, 1}, {Cream, 0}, {Cream, 1}, {4, 0},     {5, 1}};

struct StepCase {
    const char* name;
    int tool;
    std::size_t stepsBefore; // of kRoute
    const char* file;
    bool loops;
    double hold; // touches held this long after the hit; < 0: not probed here
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolStep : public TyreLevel, public ::testing::WithParamInterface<StepCase> {
protected:
    // Picks the tool up and brings it closer to hole k until it acts: the hole arrows go out.
    void carryUntilHit(int tool, int k) {
        const Vec2 start = home(tool), target = fingerUnder(hitPoint(tool, k));
        down(start);
        ASSERT_EQ(holeArrows[k]->opacity(), 255);
        for (int i = 1; i <= 24 && holeArrows[k]->opacity() != 0; ++i)
            move(start + (target - start) * (static_cast<float>(i) / 24));
        ASSERT_EQ(holeArrows[k]->opacity(), 0) << "the tool did not act";
    }
    // A second finger on an icon: does the level hear it?
    bool iconAnswers(int tool) {
        down(home(tool), 1);
        const bool picked = icons[tool]->opacity() == 0;
        up(home(tool), 1);
        return picked;
    }
};

TEST_P(ToolStep, PlaysItsSoundAndHoldsTouchesWhileItWorks) {
    const StepCase c = GetParam();
    playSteps({kRoute.begin(), kRoute.begin() + static_cast<std::ptrdiff_t>(c.stepsBefore)});
    const int before = effectsPlayed(c.file);
    const int k = c.stepsBefore < kRoute.size() ? kRoute[c.stepsBefore].second : 0;
    carryUntilHit(c.tool, k);
    game.advance(0.15); // the water tool, towel and tube tilt first
    EXPECT_EQ(effectsPlayed(c.file), before + 1);
    EXPECT_EQ(game.audio().loopingEffects().size(), c.loops ? 1u : 0u);

    if (c.hold == 0) {
        EXPECT_TRUE(iconAnswers(c.tool + 1)) << "no hold after a plug";
    } else if (c.hold > 0) {
        game.advance(c.hold - 0.25);
        EXPECT_FALSE(iconAnswers(c.tool)) << "touches are held while the tool works";
        game.advance(0.2);
        EXPECT_TRUE(iconAnswers(c.tool)) << "and come back after the hold";
    }
    game.advance(4.0);
    EXPECT_TRUE(game.audio().loopingEffects().empty()) << "the finishing loop ends with its step";
    up(fingerUnder(hitPoint(c.tool, k)));
}

const StepCase kSteps[]{
    {"screw", Screw, 0, "screw pull from tyre.mp3", false, 2.1},
    {"water", Water, 2, "painting sound.mp3", false, 2.3},
    {"towel", Towel, 4, "Towel Rub.mp3", false, 2.1},
    {"cream", Cream, 6, "cream_tyre.mp3", false, 2.3},
    {"plug", 4, 8, "black part put on tyre.mp3", false, 0},
    {"finish", Finisher, 10, "painting sound.mp3", true, -1}, // its hold is the FinishingStep's
};

INSTANTIATE_TEST_SUITE_P(, ToolStep, ::testing::ValuesIn(kSteps),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TyreTools, LeavingTheLevelMidFinishStopsTheFinishingLoop) {
    playSteps(kRoute);
    carry(Finisher, hitPoint(Finisher, 0));
    ASSERT_EQ(game.audio().loopingEffects().size(), 1u);
    game.backKey(); // touches are held, the back key still works
    game.frames(1);
    ASSERT_FALSE(game.openAlerts().empty());
    game.answerAlert(-1); // "Yes"
    game.advance(5.0);
    ASSERT_EQ(game.findByClass("LevelScreen").size(), 1u);
    EXPECT_TRUE(game.audio().loopingEffects().empty()) << "no tyre sound goes on in the menus";
}

// The finishing tool gives touches back at 3.5 s but completes at 3.6 s. Whatever a finger does
// around then, the hole is finished and, on the last hole, the wheel too.
class FinishingStep : public TyreLevel, public ::testing::WithParamInterface<const char*> {};

TEST_P(FinishingStep, LastHoleFinishesTheWheelWhateverTouchesEndDuringIt) {
    playUpToPlugs();
    useTool(4, 0, 0.1);
    useTool(5, 1, 0.1);
    useTool(Finisher, 0);
    ASSERT_EQ(level->tag(), 0);

    // Carry the finishing tool until it takes on the second hole; note that frame.
    const Vec2 start = home(Finisher), target = fingerUnder(hitPoint(Finisher, 1));
    down(start);
    for (int i = 1; i <= 24 && plugs[1]->numberOfRunningActions() == 0; ++i)
        move(start + (target - start) * (static_cast<float>(i) / 24));
    ASSERT_GT(plugs[1]->numberOfRunningActions(), 0u) << "the tool did not act";
    const Vec2 at = target;

    const std::string how = GetParam();
    game.advance(3.52);
    if (how == std::string("lift")) {
        game.touchUp(0, pixels(at));
    } else if (how == std::string("second finger")) {
        game.touchDown(1, pixels({900, 600}));
        game.frames(1);
        game.touchUp(1, pixels({900, 600}));
    } else { // moves over the first hole, then lifts
        game.touchMove(0, pixels(fingerUnder(hitPoint(Finisher, 0))));
        game.frames(2);
        game.touchUp(0, pixels(fingerUnder(hitPoint(Finisher, 0))));
    }
    game.advance(1.0);
    EXPECT_EQ(plugs[1]->opacity(), 0);
    EXPECT_EQ(creams[1]->scaleX(), 0);
    EXPECT_EQ(pictureOf(wheels[0]), "CW_Tyre.png");
    EXPECT_EQ(level->tag(), 1);
    EXPECT_EQ(closeUp->scaleX(), 0);
    EXPECT_EQ(
        effectsPlayed("Sparkle_2.mp3") + effectsPlayed("Sparkle_3.mp3") + effectsPlayed("Sparkle_4.mp3"), 12)
        << "each of the wheel's 12 completions burst";
    // The level goes on: the rear wheel opens.
    if (how == std::string("second finger"))
        game.touchUp(0, pixels(at));
    game.advance(0.5);
    tap(centreInLevel(wheels[1]));
    game.advance(0.3);
    EXPECT_EQ(closeUp->scaleX(), 1);
}

INSTANTIATE_TEST_SUITE_P(TouchesAroundTheEnd, FinishingStep,
                         ::testing::Values("lift", "second finger", "move"));

} // namespace
} // namespace tyre_test

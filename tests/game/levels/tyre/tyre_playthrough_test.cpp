// Both wheels played through real touches, checking what the level shows after every step.
#include "engine/particles/particle_system.h"
#include "tyre_fixture.h"

namespace tyre_test {
namespace {

// The steps of playWheel() build on each other: a tool comes in only after the one before has done
// both holes, so one failed step makes later checks fail as well. The wheel's index picks the
// nodes, secondWheel the values that the reset leaves different.
class TyrePlaythrough : public TyreLevel {
protected:
    // Icons of the tools usable now: those at their home positions.
    std::vector<int> iconsAtHome() const {
        std::vector<int> at;
        const std::array<Vec2, 11> rest = homes();
        // Goes by position alone, so a plug that has been used and hidden still counts. Indexes
        // come out ascending, which lets callers compare with a literal list.
        for (int i = 0; i < 11; ++i)
            if (icons[i]->position().distance(rest[i]) < 0.01f)
                at.push_back(i);
        return at;
    }
    // Tool bursts fired so far, each with its sparkle (played-out bursts leave the tree).
    int toolBursts() const {
        return effectsPlayed("Sparkle_2.mp3") + effectsPlayed("Sparkle_3.mp3") +
               effectsPlayed("Sparkle_4.mp3");
    }

    // The screw is compared only as out (2) or in (anything else), so -1 after a reset passes.
    // Water opacity is separate from the percentage: an empty bar is at 255, a wiped one at 0
    // while still 100 per cent full.
    void expectHole(int k, int screwTag, float water, int waterOpacity, int holeOpacity, float cream,
                    int plug) {
        SCOPED_TRACE("hole " + std::to_string(k));
        EXPECT_EQ(screws[k]->tag() == 2, screwTag == 2);
        EXPECT_FLOAT_EQ(percent(k), water);
        EXPECT_EQ(bars[k]->opacity(), waterOpacity);
        EXPECT_EQ(holes[k]->opacity(), holeOpacity);
        EXPECT_FLOAT_EQ(creams[k]->scaleX(), cream);
        EXPECT_EQ(plugs[k]->opacity(), plug);
    }

    // One wheel, step by step. secondWheel: what the reset left behind shows.
    void playWheel(int n, bool secondWheel) {
        tap(centreInLevel(wheels[n]));
        EXPECT_EQ(wheelArrows[n]->opacity(), 0);
        // This wait and the next two add up to the 1.8 s of openWheel(), split to look at the hint
        // in between.
        game.advance(0.25);
        EXPECT_EQ(closeUp->scaleX(), 1);
        game.advance(0.5); // the hint: the wheel's arrow over the window, the screw puller sliding in
        // Placed mid-jump, the arrow keeps jumping around the point where it was put.
        EXPECT_FLOAT_EQ(wheelArrows[n]->position().x, 654);
        // Put down at the top of its jump the arrow swings between 467 and 492, at the bottom
        // between 492 and 517, hence the margin on both sides.
        EXPECT_NEAR(wheelArrows[n]->position().y, 492, 25.01f);
        EXPECT_EQ(wheelArrows[n]->localZOrder(), 10);
        EXPECT_EQ(wheelArrows[n]->opacity(), 255);
        game.advance(1.05);
        EXPECT_EQ(iconsAtHome(), std::vector<int>{Screw});
        EXPECT_EQ(container->position(), secondWheel ? Vec2(120, 0) : Vec2(123, 96.1f));

        scrollDown();
        EXPECT_LE(container->position().y, -160);
        EXPECT_TRUE(scroll->isScrollingEnabled()) << "the lock comes with the level's next move";

        // The sound counts run on from the first wheel, so only the difference from here tells
        // what this wheel fired.
        const int sparklesBefore = toolBursts();
        // The moves of this carry are the first the level hears since the drag, so they set the
        // lock, which puts the tyre at exactly -180 from wherever the drag left it.
        useTool(Screw, 0);
        EXPECT_EQ(container->position().y, -180);
        EXPECT_FALSE(scroll->isScrollingEnabled());
        EXPECT_EQ(wheelArrows[n]->opacity(), 0);
        expectHole(0, 2, 0, 255, 255, 0, 0);
        EXPECT_EQ(pictureOf(holes[0]), "TR_HoleLight.png");
        EXPECT_EQ(screws[0]->opacity(), 0);
        EXPECT_EQ(iconsAtHome(), std::vector<int>{Screw}) << "the second screw is still in";
        useTool(Screw, 1);
        expectHole(1, 2, 0, 255, 255, 0, 0);
        EXPECT_EQ(iconsAtHome(), std::vector<int>{Water});
        EXPECT_LT(extras[0]->position().distance({208, 384}), 0.01f)
            << "the water bowl comes with the water tool";

        useTool(Water, 1);
        expectHole(1, 2, 100, 255, 255, 0, 0);
        useTool(Water, 0);
        expectHole(0, 2, 100, 255, 255, 0, 0);
        EXPECT_EQ(iconsAtHome(), std::vector<int>{Towel});
        EXPECT_LT(extras[0]->position().distance({-792, 384}), 0.01f);

        useTool(Towel, 0);
        expectHole(0, 2, 100, 0, 255, 0, 0);
        useTool(Towel, 1);
        expectHole(1, 2, 100, 0, 255, 0, 0);
        EXPECT_EQ(iconsAtHome(), std::vector<int>{Cream});

        // Carried by hand instead of through useTool(), so that the second wheel can be looked at
        // while the cream is still being applied.
        carry(Cream, hitPoint(Cream, 0));
        if (secondWheel) { // the reset kept the second cream picture
            game.advance(0.6);
            EXPECT_GT(creams[0]->scaleX(), 0);
            EXPECT_EQ(pictureOf(creams[0]), "TR_Cream2.png");
        }
        game.advance(3.0);
        up(fingerUnder(hitPoint(Cream, 0)));
        game.advance(1.1);
        expectHole(0, 2, 100, 0, 0, 1, 0);
        EXPECT_EQ(pictureOf(creams[0]), "TR_Cream2.png");
        EXPECT_EQ(hands[Cream]->rotation(), 180) << "the tube goes back to rest";
        useTool(Cream, 1);
        expectHole(1, 2, 100, 0, 0, 1, 0);
        EXPECT_EQ(iconsAtHome(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
        EXPECT_LT(extras[1]->position().distance({208, 384}), 0.01f) << "the plug tray comes with the plugs";

        // Neither plug order nor hole order matters: 7 goes on hole 1 first, then 9 on hole 0.
        useTool(7, 1, 0.1);
        expectHole(1, 2, 100, 0, 0, 1, 255);
        EXPECT_EQ(icons[7]->opacity(), 0) << "a used plug stays used";
        EXPECT_EQ(iconsAtHome(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
        useTool(9, 0, 0.1);
        expectHole(0, 2, 100, 0, 0, 1, 255);
        EXPECT_EQ(iconsAtHome(), std::vector<int>{Finisher}) << "leftover plugs slide out with the tray";
        EXPECT_LT(extras[1]->position().distance({-792, 384}), 0.01f);
        for (int i : {4, 5, 6, 8})
            EXPECT_EQ(icons[i]->opacity(), 255);

        useTool(Finisher, 0);
        expectHole(0, 2, 100, 0, 0, 0, 0);
        // The tag counts finished wheels, and one finished hole does not raise it: it stays at 0
        // on the first wheel and 1 on the second until hole 1 is done too.
        EXPECT_EQ(level->tag(), secondWheel ? 1 : 0);
        EXPECT_EQ(closeUp->scaleX(), 1);
        useTool(Finisher, 1);
        EXPECT_GT(toolBursts(), sparklesBefore + 10);
        EXPECT_EQ(pictureOf(wheels[n]), "CW_Tyre.png");
        EXPECT_EQ(closeUp->scaleX(), 0);
        EXPECT_EQ(level->tag(), secondWheel ? 2 : 1);
    }

    // The reset is not a full return to the opening state: the tyre rests at (120, 0) instead of
    // (123, 96.1) and the creams keep their second picture.
    void expectResetForNextWheel() {
        EXPECT_EQ(container->position(), (Vec2{120, 0}));
        EXPECT_TRUE(scroll->isScrollingEnabled());
        EXPECT_TRUE(iconsAtHome().empty());
        for (const Node* icon : icons)
            EXPECT_EQ(icon->opacity(), 255) << "every plug comes back";
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(screws[k]->tag(), -1);
            EXPECT_EQ(screws[k]->opacity(), 255);
            EXPECT_EQ(screws[k]->position(), holes[k]->position() + Vec2(-30, -12));
            EXPECT_EQ(pictureOf(holes[k]), "TR_HoleDark.png");
            EXPECT_EQ(pictureOf(screws[k]), "TR_ScrewAnimation1.png");
            EXPECT_EQ(pictureOf(creams[k]), "TR_Cream2.png");
            expectHole(k, -1, 0, 255, 255, 0, 0);
        }
    }
};

TEST_F(TyrePlaythrough, BothWheelsThenPhaseCompleteAndPulsingSettingButton) {
    playWheel(0, false);
    expectResetForNextWheel();
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 0);
    // The repaired wheel no longer opens.
    tap(centreInLevel(wheels[0]));
    // A wheel that opens has its close-up at full scale after 0.25 s in playWheel(), so a scale of
    // 0 after this wait means the tap was ignored.
    game.advance(0.3);
    EXPECT_EQ(closeUp->scaleX(), 0);

    playWheel(1, true);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1);
    const auto bursts = game.findByPicture("PhaseCompleteParticle.plist");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->scaleY(), -1);
    EXPECT_EQ(bursts[0]->position(), (Vec2{512, 768 + 120}));

    float smallest = 1;
    // The pulse may be at any point when the loop starts, so the smallest scale over 60 frames is
    // taken rather than one sample.
    for (int i = 0; i < 60; ++i) {
        game.frames(1);
        smallest = std::min(smallest, setting->scaleX());
    }
    EXPECT_LT(smallest, 0.95f) << "the setting button pulses";
    game.advance(10);
    EXPECT_GT(setting->numberOfRunningActions(), 0u) << "and keeps pulsing";
}

} // namespace
} // namespace tyre_test

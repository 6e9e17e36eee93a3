// The whole wash played through real touches, checking what the level shows after every step.
#include "wash_fixture.h"

namespace wash_test {
namespace {

using WashPlaythrough = WashLevel;

// Each step leans on what the one before left behind, so this is one long test. The steps can't be
// split or reordered, because a tool can be picked only once its turn has come.
TEST_F(WashPlaythrough, SixStepsInOrderToTheEnd) {
    using V = std::vector<int>;
    // The icons stand in the order of the tools: 255 is the tool whose turn it is, 150 one still
    // to come, 100 one already used.
    EXPECT_EQ(iconOpacities(), (V{255, 150, 150, 150, 150, 150}));

    playShower();
    EXPECT_EQ(spotsTagged(-1), 34) << "a completion clears every spot's tag";
    for (const Node* s : spots) {
        EXPECT_EQ(pictureOf(s), "CW_Water-Drop.png");
        EXPECT_EQ(s->opacity(), 255);
    }
    // 255 - 34 * 6 = 51, so a spot that was skipped or counted twice would show here.
    EXPECT_EQ(dirt[0]->opacity(), 51) << "6 less for each of the 34 wettings";
    EXPECT_EQ(iconOpacities(), (V{100, 255, 150, 150, 150, 150}));

    playSoap();
    EXPECT_EQ(spotsTagged(-1), 34);
    for (const Node* s : spots)
        EXPECT_EQ(pictureOf(s), "CW_Bubble.png");
    EXPECT_EQ(dirt[1]->opacity(), 0);
    EXPECT_EQ(foam->opacity(), 255);
    EXPECT_EQ(iconOpacities(), (V{100, 100, 255, 150, 150, 150}));

    playTowel(Towel1);
    EXPECT_EQ(spotsTagged(-1), 34);
    for (const Node* s : spots)
        EXPECT_EQ(s->scaleX(), 0) << "wiped away";
    EXPECT_EQ(dirt[2]->opacity(), 0);
    // The second towel's icon dims together with the first one's; it turns bright only when the
    // curtain is through.
    EXPECT_EQ(iconOpacities(), (V{100, 100, 100, 255, 100, 150}));

    tapCurtain();
    EXPECT_EQ(iconOpacities(), (V{100, 100, 100, 150, 100, 150})) << "no icon is bright while it runs";
    // The curtain's whole run takes about 6.2 s, so by now it is back at the place it started
    // from.
    game.advance(6.5);
    EXPECT_EQ(hands[Curtain]->position(), (Vec2{-947, 341}));
    EXPECT_EQ(foam->opacity(), 0);
    EXPECT_EQ(overlay->opacity(), 0);
    EXPECT_EQ(dirt[3]->opacity(), 0);
    for (const Node* s : spots) {
        EXPECT_EQ(pictureOf(s), "CW_Water-Drop.png");
        EXPECT_GT(s->numberOfRunningActions(), 0u) << "rinse water drips";
    }
    EXPECT_EQ(iconOpacities(), (V{100, 100, 100, 150, 255, 150}));

    playTowel(Towel2);
    EXPECT_EQ(spotsTagged(-1), 34);
    for (const Node* s : spots)
        EXPECT_EQ(s->scaleX(), 0);
    EXPECT_EQ(iconOpacities(), (V{100, 100, 100, 150, 100, 255}));

    // Taken before the dryer's step, because the panel's slide is checked as a distance from where
    // it stood.
    const Vec2 panelAt = panel->position();
    playDryer();
    EXPECT_EQ(iconOpacities(), (V{100, 100, 100, 150, 100, 150}));
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1) << "the phase-complete burst";
    EXPECT_EQ(hands[Dryer]->position(), (Vec2{100000, 100000}));
    EXPECT_EQ(panel->position(), (panelAt - Vec2{1000, 0})) << "the panel has slid away";
    EXPECT_GT(setting->numberOfRunningActions(), 0u) << "the setting button pulses";
    game.advance(0.3);
    EXPECT_LT(setting->scaleX(), 1.0f);

    // The way out: the pulsing setting button opens the exit dialog.
    game.advance(2.0);
    tap(centreInLevel(setting));
    game.advance(0.5);
    ASSERT_EQ(game.openAlerts().size(), 1u);
    // -1 is the dialog's "Yes"; the 4.2 s after it give the game time to get back to level select.
    game.answerAlert(-1);
    game.advance(4.2);
    EXPECT_EQ(game.findByClass("LevelScreen").size(), 1u);
}

TEST_F(WashPlaythrough, CurtainDrivesInSweepsAndDrivesOutOnItsClock) {
    playUpToCurtain();
    const Node* curtain = hands[Curtain];
    const Node* brushes = curtain->children().at(0);
    tapCurtain(); // the curtain set off in the first of the tap's two frames
    struct Moment {
        double at;      // seconds after the tap
        float curtainX; // the gantry
        float brushesX; // the brushes, inside it
    };
    // The gantry has 1500 to go, from -947 to 553, and is halfway at 0.5 s. That is 25 per frame,
    // so the tolerance of 26 below forgives a slip of one frame.
    const Moment moments[] = {
        {0.5, -197, 199}, {1.05, 553, 199}, {2.3, 553, 599},  {3.3, 553, 999},
        {4.3, 553, 599},  {5.3, 253, 199},  {5.6, -197, 199}, {6.2, -947, 199},
    };
    // One frame of the run has already passed inside tapCurtain(), so the clock starts there and
    // not at 0.
    double now = 1.0 / 60;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        game.advance(m.at - now);
        now = m.at;
        EXPECT_NEAR(curtain->position().x, m.curtainX, 26);
        EXPECT_EQ(curtain->position().y, 341);
        EXPECT_NEAR(brushes->position().x, m.brushesX, 21);
    }
    EXPECT_EQ(pictureOf(brushes), "CW_CurtainAnimaiton_01.png");
}

TEST_F(WashPlaythrough, FoamDirtAndOverlayRinseOffDuringTheCurtain) {
    playUpToCurtain();
    ASSERT_EQ(foam->opacity(), 255);
    tapCurtain();
    game.advance(1.9);
    EXPECT_EQ(overlay->opacity(), 255);
    EXPECT_EQ(dirt[3]->opacity(), 255);
    EXPECT_EQ(foam->opacity(), 255);
    EXPECT_EQ(pictureOf(spots[0]), "CW_Bubble.png");
    game.advance(0.6); // the rinse came at 2 s
    EXPECT_EQ(pictureOf(spots[0]), "CW_Water-Drop.png");
    EXPECT_GT(overlay->opacity(), 0);
    EXPECT_LT(overlay->opacity(), 255);
    EXPECT_LT(dirt[3]->opacity(), 255);
    EXPECT_LT(foam->opacity(), 255);
    game.advance(0.6);
    EXPECT_EQ(overlay->opacity(), 0) << "gone 3 s after the tap";
    EXPECT_GT(dirt[3]->opacity(), 0) << "dirt spot 4 takes 2.5 s";
    game.advance(1.5);
    EXPECT_EQ(dirt[3]->opacity(), 0);
    EXPECT_EQ(foam->opacity(), 0);
}

} // namespace
} // namespace wash_test

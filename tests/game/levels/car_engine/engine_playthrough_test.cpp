// The whole engine level through real touches, checking what the hub shows after every step.
#include "car_engine_fixture.h"

namespace car_engine_test {
namespace {

class EnginePlaythrough : public EngineLevel {
protected:
    // The opacities come in Tool order, so one comparison shows which tool is lit (255) and that
    // the others are dimmed (150).
    std::vector<int> iconOpacities() const {
        std::vector<int> o;
        for (const Node* i : icons)
            o.push_back(i->opacity());
        return o;
    }
    std::vector<int> opacities(const std::vector<const Node*>& nodes) const {
        std::vector<int> o;
        for (const Node* n : nodes)
            o.push_back(n->opacity());
        return o;
    }
    float panelX() const { return panel->position().x; }
};

// One long run in which each section starts from the state the last one left, so neither the
// sections nor the advances can be reordered. The step goes from 1 up to 8, back to 1 for the
// second pass, then to 9.
TEST_F(EnginePlaythrough, EveryStepToTheEnd) {
    const std::vector<int> all255(5, 255);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(iconOpacities(), (std::vector<int>{255, 150, 150, 150, 150}));
    EXPECT_FLOAT_EQ(panelX(), -55);

    // Step 1, first pass: each screw taken (254) and turned out.
    for (int i = 0; i < 4; ++i) {
        // Only four screws go through this loop, because taking the fifth ends the pass. carry()
        // leaves the finger down, and the icon is back at 255 after 1.6 s, before the finger
        // lifts.
        carry(Screwdriver, inLevel(screws[i]));
        EXPECT_EQ(screws[i]->opacity(), 254);
        EXPECT_EQ(icons[Screwdriver]->opacity(), 0);
        game.advance(1.1);
        EXPECT_EQ(pictureOf(screws[i]), "EV_BonetScroo_1.png");
        game.advance(0.5);
        EXPECT_EQ(icons[Screwdriver]->opacity(), 255);
        up(fingerFor(Screwdriver, inLevel(screws[i])));
    }
    // Read while the bonnet is at rest; the later checks of its leaving and its return are
    // measured from this value.
    const float bonnetX = bonnet->position().x;
    EXPECT_FLOAT_EQ(bonnetX, 710.31f);
    carry(Screwdriver, inLevel(screws[4]));
    EXPECT_EQ(opacities(screws), all255) << "the fifth screw resets all five at once";
    EXPECT_NE(icons[Screwdriver]->tag(), 10);
    // Counted from the fifth screw being taken: at 1.25 s the bonnet is less than halfway out, at
    // 1.55 s step 2 has begun, and at 2.25 s the bonnet has gone its full 1000.
    game.advance(1.25);
    EXPECT_EQ(icons[Screwdriver]->tag(), 10) << "the second pass is marked as the bonnet leaves";
    EXPECT_LT(bonnet->position().x, bonnetX + 500);
    game.advance(0.3);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(iconOpacities(), (std::vector<int>{150, 255, 150, 150, 150}));
    game.advance(0.7);
    EXPECT_FLOAT_EQ(bonnet->position().x, bonnetX + 1000);
    // The screws are placed in bonnet space, so this point has travelled with the bonnet and is no
    // longer where the finger went down.
    up(fingerFor(Screwdriver, inLevel(screws[4])));

    // Steps 2 to 4: two strikes or passes clear each spot.
    for (int tool : {Hammer, Torch, Brush}) {
        SCOPED_TRACE("tool " + std::to_string(tool));
        for (const Node* spot : spotsOf(tool)) {
            carry(tool, inLevel(spot));
            EXPECT_EQ(spot->opacity(), 254);
            // A spot goes from 254 when taken to 127, then to 0. The hammer's first strike lands
            // sooner than a pass of torch or brush, hence the shorter wait.
            game.advance(tool == Hammer ? 0.15 : 0.55);
            EXPECT_EQ(spot->opacity(), 127);
            game.advance(0.5);
            EXPECT_EQ(spot->opacity(), 0);
            game.advance(1.0);
            up(fingerFor(tool, inLevel(spot)));
        }
        // Clearing the last spot moves the step on: Hammer is 1 and gives step 3, Torch gives 4,
        // Brush gives 5.
        EXPECT_EQ(step(), tool + 2);
    }
    EXPECT_FALSE(loopPlaying("gas welding.mp3"));
    EXPECT_FALSE(loopPlaying("painting sound.mp3"));

    // Step 5: the cap shows, one pour fills it.
    EXPECT_EQ(cap->opacity(), 255);
    carry(WaterCan, inLevel(cap));
    EXPECT_TRUE(loopPlaying("Fuel_Filling.mp3"));
    game.advance(1.0);
    EXPECT_FALSE(loopPlaying("Fuel_Filling.mp3")) << "the splash ends the pouring sound";
    game.advance(0.25);
    EXPECT_EQ(cap->opacity(), 0);
    // The cap is gone before the step changes: at 1.25 s it is still 5, and 0.2 s later it is 6.
    EXPECT_EQ(step(), 5);
    game.advance(0.2);
    EXPECT_EQ(step(), 6);
    up(fingerFor(WaterCan, inLevel(cap)));
    game.advance(1.1);
    EXPECT_FLOAT_EQ(panelX(), -555) << "the panel is out of the way for the popups";

    // Steps 6 to 8: each popup hands the hub its next step and goes.
    playCables();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(pictureOf(wires[0]), "EV_Wire_1_1.png");
    EXPECT_EQ(pictureOf(wires[1]), "EV_Wire_2_1.png");
    playPipes();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(opacities(cracks), (std::vector<int>{0, 0}));
    playLights();
    EXPECT_EQ(popup(), nullptr);
    // The third popup leads back to step 1, not to 9, since the screws still have to be put in.
    EXPECT_EQ(step(), 1);
    EXPECT_TRUE(lights[0]->children().empty());
    EXPECT_TRUE(lights[1]->children().empty());
    game.advance(1.1);
    EXPECT_NEAR(bonnet->position().x, bonnetX, 0.01f) << "the bonnet is back over the engine";
    EXPECT_NEAR(panelX(), -55, 0.01f);
    EXPECT_EQ(iconOpacities(), (std::vector<int>{255, 150, 150, 150, 150}));

    // Step 1 again: the screws go back in.
    for (int i = 0; i < 5; ++i) {
        // Read anew for each screw before the tool touches it, because the check is on the shift
        // of 15 right and 15 down, not on a fixed place.
        const Vec2 before = screws[i]->position();
        useOn(Screwdriver, inLevel(screws[i]));
        EXPECT_EQ(pictureOf(screws[i]), "EV_BonetScroo_0.png");
        EXPECT_EQ(screws[i]->position(), before + Vec2(15, -15));
    }
    game.advance(1.0);
    // The same tool step that led to 2 in the first pass now ends the level at 9.
    EXPECT_EQ(step(), 9);
    EXPECT_FLOAT_EQ(panelX(), -555);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 4) << "three popups and the end";
    // Two samples 0.15 s apart show that the scale is changing, whatever its size at either
    // moment.
    const float settingScale = setting->scaleX();
    game.advance(0.15);
    EXPECT_NE(setting->scaleX(), settingScale) << "the setting button pulses";
    EXPECT_TRUE(game.audio().loopingEffects().empty());
}

} // namespace
} // namespace car_engine_test

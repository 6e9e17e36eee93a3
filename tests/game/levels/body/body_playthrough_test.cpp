// The whole level played through real touches, checking what it shows after every step.
#include "body_fixture.h"

namespace body_test {
namespace {

// The helpers turn lists of nodes into lists of numbers, so one comparison covers a whole row of
// icons or targets and a failure prints all the values.
class BodyPlaythrough : public BodyLevel {
protected:
    std::vector<int> iconOpacities() const {
        std::vector<int> o;
        for (const Node* icon : icons)
            o.push_back(icon->opacity());
        return o;
    }
    // The expected icon row when this tool's turn has come. Passing 6, one past the last tool,
    // lights none, which is the row at the end of the level.
    static std::vector<int> brightIcon(int tool) {
        std::vector<int> o(6, 150);
        if (tool < 6)
            o[tool] = 255;
        return o;
    }
    static std::vector<int> opacities(const std::vector<const Node*>& targets) {
        std::vector<int> o;
        for (const Node* t : targets)
            o.push_back(t->opacity());
        return o;
    }
    // Counts the effects in the scene at the moment of the call, not those started so far.
    int particles(const std::string& plist) const {
        return static_cast<int>(game.findByPicture(plist).size());
    }
};

// The steps must run in this order, since finishing one lights the icon of the next. After carry
// the finger is still down, so each carry needs its own up(finger).
TEST_F(BodyPlaythrough, SixStepsToTheEndOfTheLevel) {
    using V = std::vector<int>;
    // --- pump: the gauge counts each tyre up to 15 ---------------------------------------------
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("tyre " + std::to_string(k));
        carry(Pump, tyres[k]);
        // 254 looks the same as 255 but marks the tyre as taken.
        EXPECT_EQ(tyres[k]->opacity(), 254);
        // On a hit the pump leaves the finger and settles at a fixed offset from the tyre.
        EXPECT_EQ(hands[Pump]->position(), tyres[k]->position() + Vec2(-120, -30));
        EXPECT_EQ(icons[Pump]->opacity(), 0);
        int highest = 0;
        // Five seconds cover the longest count: about 1 s before the needle starts, then nine
        // ticks of 0.3 s from 7, 3.7 s together. The highest value is kept because the label shows
        // a fresh start value before the loop ends.
        for (int f = 0; f < 5 * 60; ++f) {
            game.frames(1);
            highest = std::max(highest, std::stoi(label->string()));
        }
        EXPECT_EQ(highest, 15) << "counted up to 15";
        up(finger);
        // The tool flies home for 0.5 s, so 0.6 s is enough for it to arrive.
        game.advance(0.6);
        EXPECT_FLOAT_EQ(clock->position().y, 1000);
        EXPECT_EQ(pin->rotation(), -75);
        const int fresh = std::stoi(label->string());
        EXPECT_GE(fresh, 7);
        EXPECT_LE(fresh, 10);
    }
    EXPECT_EQ(opacities(tyres), (V{254, 254}));
    EXPECT_EQ(iconOpacities(), brightIcon(Hammer));

    // --- hammer: five blows per dent ---------------------------------------------------------------
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("dent " + std::to_string(k));
        // The blows take 2 s, and 2.2 s leaves a small margin.
        useTool(Hammer, dents[k], 2.2);
        EXPECT_EQ(dents[k]->opacity(), 0);
        EXPECT_EQ(bonnet->isVisible(), k == 2) << "the bonnet opens after the last dent";
    }
    EXPECT_EQ(iconOpacities(), brightIcon(OilCan));

    // --- oil: the gauge slides in, its bar fills, and everything closes again ------------------------
    carry(OilCan, filler);
    // The tag changes on the hit, so 2 means the filler is taken, not that the oil is in.
    EXPECT_EQ(filler->tag(), 2);
    game.advance(1.5);
    EXPECT_TRUE(filler->isVisible());
    EXPECT_FLOAT_EQ(oilGauge->position().x, 898);
    EXPECT_GT(oilBar->percentage(), 20);
    EXPECT_LT(oilBar->percentage(), 80);
    EXPECT_TRUE(loopPlaying()) << "the pour sound";
    // Now 4.8 s after the hit; the pour ends at about 4.6 s.
    game.advance(3.3);
    EXPECT_FLOAT_EQ(oilBar->percentage(), 100);
    EXPECT_FALSE(loopPlaying());
    up(finger);
    game.advance(0.6);
    EXPECT_FLOAT_EQ(oilGauge->position().x, 1898);
    EXPECT_FALSE(filler->isVisible());
    EXPECT_FALSE(bonnet->isVisible());
    EXPECT_EQ(iconOpacities(), brightIcon(PaintGun));

    // --- paint, torch ---------------------------------------------------------------------------------
    for (const Node* patch : patches)
        useTool(PaintGun, patch, 2.2);
    EXPECT_EQ(opacities(patches), (V{0, 0}));
    EXPECT_EQ(iconOpacities(), brightIcon(Torch));
    for (const Node* scratch : scratches)
        useTool(Torch, scratch, 2.2);
    EXPECT_EQ(opacities(scratches), (V{0, 0, 0}));
    EXPECT_EQ(iconOpacities(), brightIcon(Towel));
    EXPECT_FALSE(loopPlaying());

    // --- towel: two seconds of rubbing and the level is done -----------------------------------------
    const int sparkles = particles("ToolCompleteParticle.plist");
    EXPECT_GE(sparkles, 1);
    carry(Towel, car);
    // Just over the two seconds the towel needs.
    game.advance(2.1);
    EXPECT_EQ(car->tag(), 2);
    EXPECT_EQ(particles("PhaseCompleteParticle.plist"), 1);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1);
    up(finger);
    game.advance(1.1);
    EXPECT_EQ(iconOpacities(), brightIcon(6)) << "every tool is spent";
    EXPECT_FLOAT_EQ(panel->position().x, -1000) << "the panel has left the screen";
    for (const Node* icon : icons)
        EXPECT_LT(icon->worldBoundingBox().maxX(), 0) << "nothing left to pick";
    EXPECT_LT(panelBack->worldBoundingBox().maxX(), 0);
    EXPECT_EQ(hands[Towel]->position(), (Vec2{100000, 100000}));
    EXPECT_FALSE(loopPlaying());

    // A single frame could catch the button near full size, so the smallest scale over 40 frames
    // is taken.
    float smallest = 1;
    for (int i = 0; i < 40; ++i) {
        game.frames(1);
        smallest = std::min(smallest, setting->scaleX());
    }
    EXPECT_LT(smallest, 0.95f) << "the setting button pulses";
}

} // namespace
} // namespace body_test

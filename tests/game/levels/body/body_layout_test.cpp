// What the body repair level shows before the first touch.
#include <algorithm>
#include <set>

#include "app/globals.h"
#include "body_fixture.h"

namespace body_test {
namespace {

using BodyLayout = BodyLevel;

// Only the last analytics event is compared, so whatever entering the level logs must end with the
// level's own item event.
TEST_F(BodyLayout, FrameValuesOfTheLevel) {
    const auto events = game.events("analytics");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().str("event"), "CarRepairLevel3");
    EXPECT_EQ(events.back().raw("params"), R"({"item_id":"LId2","item_name":"CarRepairLevel3"})");
    EXPECT_EQ(whichLevel, 1);

    const auto backgrounds = game.findByPicture("TR_BG.png");
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds[0]->position(), (Vec2{512, 384}));
    ASSERT_EQ(game.findByPicture("BlackBg.png").size(), 1u);
    // The sums are left open to show their parts: 1024 - 70 + 130 puts the button at x 1084. The
    // 130 is the sideways shift of the wide layout, which moves these buttons right and the panel
    // left.
    EXPECT_EQ(setting->position(), (Vec2{1024 - 70 + 130, 768 - 60}));
    EXPECT_EQ(next->position(), (Vec2{1024 - 60 + 130, 768 - 150}));
    // A scale of 0 keeps the button in the tree, so its position can be checked although it covers
    // no pixels.
    EXPECT_EQ(next->scaleX(), 0) << "the next button is never shown";
}

// Tag 0 is the car's untreated state; it turns to 2 once the towel has done its two seconds.
TEST_F(BodyLayout, CarAndDamageWaitUntreated) {
    EXPECT_EQ(car->position(), (Vec2{572, 358}));
    EXPECT_EQ(car->tag(), 0);
    EXPECT_EQ(probe->position(), (Vec2{572, 358}));
    EXPECT_EQ(probe->localZOrder(), -10) << "behind the background, never seen";
    EXPECT_EQ(probe->scaleX(), 2);
    EXPECT_EQ(probe->boundingBox().size.width, 80) << "the probe's box is 80 x 80";

    // One row per thing to repair: a name for the failure trace, the node, and the position and
    // picture it must start with.
    struct Target {
        const char* what;
        const Node* node;
        Vec2 at;
        std::string picture;
    };
    const std::vector<Target> targets{
        {"tyre 1", tyres[0], {323, 237}, "CW_Tyre.png"},
        {"tyre 2", tyres[1], {851, 233}, "CW_Tyre.png"},
        {"dent 1", dents[0], {765, 352}, "Level3_HammerInjury.png"},
        {"dent 2", dents[1], {630, 352}, "Level3_HammerInjury.png"},
        {"dent 3", dents[2], {349, 355}, "Level3_HammerInjury.png"},
        {"scratch 1", scratches[0], {853, 347}, "Level3_Scratch.png"},
        {"scratch 2", scratches[1], {588, 239}, "Level3_Scratch.png"},
        {"scratch 3", scratches[2], {489, 357}, "Level3_Scratch.png"},
        {"patch 1", patches[0], {699, 270}, "Level3_ColorInjury1.png"},
        {"patch 2", patches[1], {477, 327}, "Level3_ColorInjury2.png"},
    };
    // Opacity doubles as the treatment state: 255 means untouched, the pump leaves 254, and the
    // other tools fade their targets to 0. A target starting at 254 would already look taken. All
    // share z 0, so only the order of creation decides what covers what.
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(t.node->position(), t.at);
        EXPECT_EQ(pictureOf(t.node), t.picture);
        EXPECT_EQ(t.node->opacity(), 255);
        EXPECT_EQ(t.node->localZOrder(), 0);
        EXPECT_GT(t.node->contentSize().width, 0) << "the picture is in the pack";
    }
}

TEST_F(BodyLayout, DrawingOrderFollowsCreation) {
    // Among equal z, later children draw on top: each scratch over its dent, the patches over all.
    auto indexOf = [&](const Node* n) {
        // The index counts places among the level's direct children. A node that is not one of
        // them gets the number of children, larger than every real index.
        const auto& kids = level->children();
        return std::find(kids.begin(), kids.end(), n) - kids.begin();
    };
    EXPECT_LT(indexOf(car), indexOf(tyres[0]));
    for (int k = 0; k < 3; ++k) {
        EXPECT_LT(indexOf(dents[k]), indexOf(scratches[k]));
        EXPECT_LT(indexOf(scratches[k]), indexOf(patches[0]));
    }
    // Tyres come before dents, and with the loop above that gives the order tyre 2, dent 1,
    // scratch 1, patch 1.
    EXPECT_LT(indexOf(tyres[1]), indexOf(dents[0]));
    // The gauge has to cover the damage, and the panel the gauge, so both are created after the
    // patches.
    EXPECT_LT(indexOf(patches[1]), indexOf(clock));
    EXPECT_LT(indexOf(clock), indexOf(panel));
}

TEST_F(BodyLayout, NoHintArrowBeforeTheFirstTool) {
    for (const Node* a : arrows) {
        // 100000 is the parking place of things not in use; the tools in the hand wait there too.
        // The bobbing moves only y, so x can be compared exactly while y may be up to 25 higher.
        // Near 100000 neighbouring floats are about 0.008 apart, hence the slack of 0.01.
        EXPECT_EQ(a->position().x, 100000);
        EXPECT_GE(a->position().y, 100000 - 0.01f);
        EXPECT_LE(a->position().y, 100000 + 25.01f);
        EXPECT_EQ(a->localZOrder(), 3);
        EXPECT_GT(a->numberOfRunningActions(), 0u) << "arrows keep bobbing";
    }
}

TEST_F(BodyLayout, GaugeWaitsAboveTheScreen) {
    // The gauge is lowered as a whole: y 1000 is its resting place, and it goes down to y 0 while
    // a tyre is pumped. The dial, needle and label keep fixed places inside it.
    EXPECT_EQ(clock->position(), (Vec2{0, 1000}));
    EXPECT_GT(clock->worldBoundingBox().minY(), 768 - 0.01f);
    EXPECT_EQ(clock->children()[0]->position(), (Vec2{570, 558}));
    EXPECT_EQ(pin->position(), (Vec2{568, 553}));
    // Rotation turns about the anchor, so the needle swings around a point a tenth of its height
    // above its lower end. At -75 degrees it is at rest.
    EXPECT_EQ(pin->anchorPoint(), (Vec2{0.5f, 0.1f}));
    EXPECT_EQ(pin->rotation(), -75);
    EXPECT_EQ(label->position(), (Vec2{546, 480}));
    EXPECT_EQ(label->fontFile(), "Marker Felt.ttf");
    EXPECT_GT(label->contentSize().height, 40) << "size 60 text";
}

TEST_F(BodyLayout, PanelSlotsAndToolsInTheHand) {
    const float h = 768;
    EXPECT_EQ(panel->position(), (Vec2{0, 0}));
    // In the wide layout the panel's back starts at x -120 in level coordinates; BodyLayoutNarrow
    // expects the same node at x 10.
    EXPECT_EQ(panelBack->position(), (Vec2{10 - 130, h * 0.5f}));
    EXPECT_EQ(panelBack->anchorPoint(), (Vec2{0, 0.5f}));
    ASSERT_EQ(slotBacks.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Slots run down the panel 100 apart: tool 0 sits at (-57, 635), tool 5 at (-57, 135). The
        // negative x is in level coordinates, which is why being on screen is checked below with
        // the world box.
        const Vec2 slot{73 - 130, 635.0f - 100.0f * static_cast<float>(i)};
        EXPECT_EQ(slotBacks[i]->position(), slot);
        EXPECT_EQ(icons[i]->position(), slot);
        EXPECT_EQ(icons[i]->localZOrder(), 8);
        // Picture numbers start at 1 while tools count from 0. The icon files are spelled "Leve3"
        // and the hand files "Level3"; both must match the pack exactly.
        EXPECT_EQ(pictureOf(icons[i]), "Leve3_PanelTool" + std::to_string(i + 1) + ".png");
        // 255 marks the tool whose turn it is, 150 one that is waiting or spent, and 0 an icon
        // whose tool is in the hand.
        EXPECT_EQ(icons[i]->opacity(), i == Pump ? 255 : 150) << "only the pump is bright";
        EXPECT_GT(icons[i]->worldBoundingBox().minX(), 0) << "on screen";
        EXPECT_EQ(pictureOf(hands[i]), "Level3_UseTool" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(hands[i]->position(), (Vec2{100000, 100000}));
        EXPECT_EQ(hands[i]->localZOrder(), 8);
        // Anchor (1, 0) puts the picture's lower right corner at the tool's position, so these
        // three reach up and left from there. The others are centred on it.
        const bool hangs = i == Hammer || i == PaintGun || i == Torch;
        EXPECT_EQ(hands[i]->anchorPoint(), hangs ? Vec2(1, 0) : Vec2(0.5f, 0.5f));
        // The level's list holds one reference besides the parent's.
        EXPECT_EQ(icons[i]->referenceCount(), 2);
        EXPECT_EQ(hands[i]->referenceCount(), 2);
    }
}

TEST_F(BodyLayout, PartsAttachedToTheTools) {
    // A part is looked up among the children of its tool, and its position is in that tool's
    // coordinates.
    struct Part {
        int tool;
        const char* picture;
        Vec2 at;
        float scale;
        float rotation;
        bool animated;
    };
    // The two animated rows name only the start of the picture, since the frame on show changes.
    // The oil stream starts at scale 0: its animation already runs, but nothing can be seen of it.
    const std::vector<Part> parts{
        {Pump, "Level3_UseTool1Pipe.png", {148, 80}, 1, 0, false},
        {OilCan, "Level3_Cap.png", {24, 144}, 1, 0, false},
        {OilCan, "Level3_OilAnim", {4, 147}, 0, 60, true},
        {OilCan, "Level3_Nadachu.png", {110, 102}, 1, 0, false},
        {Torch, "Level3_FlameAnimation", {-49, 86}, 1, 0, true},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.picture);
        const Node* found = nullptr;
        for (const Node* c : hands[p.tool]->children())
            if (startsWith(pictureOf(c), p.picture))
                found = c;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->position(), p.at);
        EXPECT_EQ(found->scaleX(), p.scale);
        EXPECT_EQ(found->rotation(), p.rotation);
        EXPECT_EQ(found->numberOfRunningActions() > 0, p.animated);
    }
    for (int i : {Hammer, PaintGun, Towel})
        EXPECT_TRUE(hands[i]->children().empty());
}

TEST_F(BodyLayout, BonnetFillerAndOilGaugeHidden) {
    EXPECT_EQ(bonnet->position(), (Vec2{275, 421}));
    EXPECT_FALSE(bonnet->isVisible());
    EXPECT_EQ(filler->position(), (Vec2{231, 405}));
    EXPECT_FALSE(filler->isVisible());
    EXPECT_EQ(filler->tag(), 0);
    // The gauge waits exactly 1000 to the right of x 898, where it stands during the pour.
    EXPECT_EQ(oilGauge->position(), (Vec2{1898, 417}));
    EXPECT_GT(oilGauge->worldBoundingBox().minX(), 1024) << "off screen to the right";
    EXPECT_EQ(oilBar->localZOrder(), -1);
    EXPECT_EQ(oilBar->percentage(), 0);
    // Midpoint (0.5, 0) with change rate (0, 1) keeps the bar at full width and lets it grow from
    // the bottom edge upwards.
    EXPECT_EQ(oilBar->midpoint(), (Vec2{0.5f, 0}));
    EXPECT_EQ(oilBar->barChangeRate(), (Vec2{0, 1}));
    const engine::Size g = oilGauge->contentSize();
    EXPECT_EQ(oilBar->position(), (Vec2{g.width / 2 - 20, g.height / 2 + 5}));
    EXPECT_EQ(oilBar->sprite()->pictureFile(), "Level3_Oil.png");
}

TEST_F(BodyLayout, StartValueIsSevenToTenAndShown) {
    std::vector<int> seen;
    for (std::uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u}) {
        SCOPED_TRACE(seed);
        enterLevel(seed);
        // The generator is seeded again to repeat the level's draw. This works only while the
        // start value is the first number the level draws after seeding; another draw before it
        // would make the label differ from the expected value.
        engine::seedRandom(seed);
        const int expected = engine::randomInt(7, 10);
        EXPECT_GE(expected, 7);
        EXPECT_LE(expected, 10);
        EXPECT_EQ(label->string(), std::to_string(expected));
        seen.push_back(expected);
    }
    // The set drops repeats, so two different values among the ten seeds are enough.
    EXPECT_GT(std::set<int>(seen.begin(), seen.end()).size(), 1u) << "the value is drawn, not fixed";
}

TEST(BodyLayoutNarrow, WithoutTheWideLayoutThePanelStaysAtItsPlace) {
    headless::HeadlessGame game;
    ASSERT_TRUE(game.launch());
    // The flag must be set before createScene, because the level takes its layout from it. The
    // frame afterwards lets the scene change take place.
    isIphone5 = false;
    engine::Director::instance().replaceScene(CarRepairLevel3::createScene());
    game.frames(1);
    const auto levels = game.findByClass("CarRepairLevel3");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->scaleX(), 1);
    const auto icon = game.findByPicture("Leve3_PanelTool3.png");
    ASSERT_EQ(icon.size(), 1u);
    // Tool 3 is slot 2: 635 - 2 * 100 = 435, and x stays at 73 without the shift of 130.
    EXPECT_EQ(icon[0]->position(), (Vec2{73, 435}));
    const auto back = game.findByPicture("CW_Panel.png");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->position(), (Vec2{10, 384}));
    EXPECT_EQ(game.findByPicture("CW_Car.png")[0]->position(), (Vec2{572, 358})) << "the car does not move";
    isIphone5 = true;
}

} // namespace
} // namespace body_test

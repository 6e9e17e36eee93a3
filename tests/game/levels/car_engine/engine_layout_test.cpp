// What the engine level shows before the first touch, and the panel's arrival.
#include "app/globals.h"
#include "car_engine_fixture.h"

namespace car_engine_test {
namespace {

// The level as it is right after creation.
class EngineLayout : public EngineLevel {
protected:
    // With no here, SetUp skips its 2.05 s wait, so these tests start with the panel still off
    // screen and step() at 0, and each must advance the clock itself.
    bool waitForPanel() const override { return false; }
};

TEST_F(EngineLayout, FrameValuesOfTheEngineLevel) {
    const auto events = game.events("analytics");
    // back() needs at least one event; the last one logged is that of entering this level.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().str("event"), "EngineView");
    EXPECT_EQ(events.back().raw("params"), "{\"item_id\":\"LId3\",\"item_name\":\"EngineView\"}");
    EXPECT_EQ(whichLevel, 2);
    const engine::Size win = engine::Director::instance().winSize();
    EXPECT_EQ(setting->position(), (Vec2{win.width - 70 + 130, win.height - 60}));
    EXPECT_EQ(next->position(), (Vec2{win.width - 60 + 130, win.height - 150}));
    EXPECT_EQ(next->scaleX(), 0) << "the next button is never shown";
    EXPECT_FLOAT_EQ(level->scaleX(), 0.8f);
    // The strip is known only by its global order of 10000 and its top-centre anchor. One child
    // with both is enough, as the flag stays true once set.
    bool blackStrip = false;
    for (const Node* c : level->children())
        blackStrip = blackStrip || (c->globalZOrder() == 10000 && c->anchorPoint() == Vec2(0.5f, 1.0f));
    EXPECT_TRUE(blackStrip);
}

// The screwdriver works 200 above the finger: a screw too low on the bonnet (a bigger bonnet
// picture moves them all down) would need a finger below the screen.
TEST_F(EngineLayout, EveryScrewIsReachedWithTheFingerOnScreen) {
    const engine::Size win = engine::Director::instance().winSize();
    for (std::size_t i = 0; i < screws.size(); ++i) {
        // fingerFor answers in level space, while the screen limits are in world space, hence the
        // conversion. At the level's 0.8 scale the 200 between finger and screw is 160 on screen,
        // so a screw must lie at 170 or higher for the finger to keep its 10 from the lower edge.
        const Vec2 finger = level->convertToWorldSpace(fingerFor(Screwdriver, inLevel(screws[i])));
        EXPECT_GE(finger.y, 10) << "screw " << i;
        EXPECT_LE(finger.y, win.height) << "screw " << i;
        EXPECT_GE(finger.x, 0) << "screw " << i;
        EXPECT_LE(finger.x, win.width) << "screw " << i;
    }
}

// Positions are compared as each node stores them, relative to its parent. That is why the screws
// have bonnet coordinates, while inLevel() would give other numbers for them.
TEST_F(EngineLayout, EveryPartWhereTheBayHasIt) {
    struct Row {
        const char* what;
        const std::vector<const Node*>* nodes;
        std::vector<Vec2> at;
        int z;
    };
    const std::vector<Row> rows{
        {"screws (bonnet space)",
         &screws,
         {{184.43f, 257.4f}, {79.64f, 206.86f}, {159.64f, 174.94f}, {80.77f, 131.06f}, {212.6f, 100.47f}},
         0},
        {"hammer dirt", &hammerDirts, {{259.61f, 535.27f}, {406.08f, 396.97f}, {728.34f, 392.98f}}, 0},
        {"welding dirt", &weldingDirts, {{278.76f, 592.46f}, {593.13f, 611.08f}, {465.8f, 420.9f}}, 0},
        {"brush dirt", &brushDirts, {{332.85f, 275.95f}, {489.46f, 113.7f}, {890.59f, 391.65f}}, 0},
        {"wires", &wires, {{683.27f, 539.26f}, {714.82f, 487.4f}}, 1},
        {"pipe cracks", &cracks, {{310.31f, 513.99f}, {713.69f, 516.65f}}, 0},
        {"headlights", &lights, {{198.76f, 221.42f}, {837.63f, 221.42f}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The sizes must agree before the loop indexes both lists by the same i; a mismatch ends
        // the test here.
        ASSERT_EQ(row.nodes->size(), row.at.size());
        for (std::size_t i = 0; i < row.at.size(); ++i) {
            EXPECT_EQ((*row.nodes)[i]->position(), row.at[i]) << i;
            EXPECT_EQ((*row.nodes)[i]->localZOrder(), row.z) << i;
            EXPECT_EQ((*row.nodes)[i]->opacity(), 255) << i;
        }
    }
    EXPECT_EQ(bonnet->position(), (Vec2{710.31f, 506.02f}));
    EXPECT_EQ(bonnet->localZOrder(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pictureOf(weldingDirts[i]), "EV_WeldingDirt_" + std::to_string(i + 1) + ".png");
    EXPECT_EQ(brushDirts[0]->rotation(), 0);
    EXPECT_EQ(brushDirts[1]->rotation(), 120);
    EXPECT_EQ(brushDirts[2]->rotation(), 240);
    EXPECT_EQ(cap->position(), (Vec2{250.59f, 435.53f}));
    EXPECT_EQ(cap->opacity(), 0) << "the cap shows only in the water step";
    EXPECT_EQ(pictureOf(wires[0]), "EV_Wire_1_0.png");
    EXPECT_EQ(pictureOf(wires[1]), "EV_Wire_2_0.png");

    // The second crack and headlight are mirror images of the first.
    const auto flipped = [](const Node* n) { return dynamic_cast<const engine::Sprite*>(n)->isFlippedX(); };
    EXPECT_FALSE(flipped(cracks[0]));
    EXPECT_TRUE(flipped(cracks[1]));
    EXPECT_FALSE(flipped(lights[0]));
    EXPECT_TRUE(flipped(lights[1]));
    for (const Node* light : lights) {
        // The crack is the headlight's only child, which makes front() the right node. Mending the
        // headlights later leaves this list empty.
        ASSERT_EQ(light->children().size(), 1u);
        const Node* crack = light->children().front();
        EXPECT_EQ(pictureOf(crack), "EV_Light_Crack.png");
        EXPECT_EQ(crack->position(), (Vec2{light->contentSize().width / 2, light->contentSize().height / 2}));
        EXPECT_GE(crack->rotation(), 0);
        EXPECT_LT(crack->rotation(), 1) << "less than a degree";
    }
    for (const Node* arrow : arrows) {
        // 100000 is the parking place for arrows and hands that are not in use. They stay in the
        // scene and are hidden by distance, not by opacity or scale.
        EXPECT_EQ(arrow->position(), (Vec2{100000, 100000}));
        EXPECT_EQ(arrow->anchorPoint(), (Vec2{0.5f, 0.0f}));
        EXPECT_EQ(arrow->localZOrder(), 5);
    }
}

// The panel travels from x = 75 - 130 - 500 = -555 to 75 - 130 = -55. The test stops on the way:
// the advances of 0.05, 1.0, 0.8 and 0.2 add up to the 2.05 s that SetUp waits in the other tests.
TEST_F(EngineLayout, PanelSlidesInWithItsToolsAndWakesTheScrewdriver) {
    const float h = engine::Director::instance().winSize().height;
    EXPECT_EQ(panel->position(), (Vec2{75 - 130 - 500, h / 2}));
    EXPECT_EQ(panel->localZOrder(), 5);
    // The step is the panel's tag. It stays 0 during the whole slide, so 0 means that no tool can
    // be picked yet.
    EXPECT_EQ(step(), 0);
    const std::vector<Vec2> iconsAt{
        {61.47f, 581.9f}, {60.35f, 455.9f}, {60.35f, 329.9f}, {53.58f, 217.1f}, {61.47f, 87.5f}};
    // i is also the Tool value, so icons and hands must keep the order of that enum; the picture
    // numbers run one ahead, as in Screwdriver = 0 and EV_PanelTool_1.png.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictureOf(icons[i]), "EV_PanelTool_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(icons[i]->position(), iconsAt[i]);
        EXPECT_EQ(icons[i]->opacity(), 150);
        EXPECT_EQ(pictureOf(hands[i]), "EV_UseTool_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(hands[i]->position(), (Vec2{100000, 100000}));
        EXPECT_EQ(hands[i]->localZOrder(), 10);
    }
    // The whole list is compared, so a missing, extra or reordered slot fails too. The slots are
    // 122 apart and run bottom up, whereas the icons run top down: the first slot, at 88, lies
    // behind the last icon, at 87.5.
    std::vector<float> slotYs;
    for (const Node* c : panel->children())
        if (pictureOf(c) == "Panel_Button.png") {
            EXPECT_FLOAT_EQ(c->position().x, panel->contentSize().width / 2);
            slotYs.push_back(c->position().y);
        }
    EXPECT_EQ(slotYs, (std::vector<float>{88, 210, 332, 454, 576}));
    // The anchor decides which point of the picture lies on the hand's position, so changing one
    // shifts the tool against the finger.
    EXPECT_EQ(hands[Screwdriver]->anchorPoint(), (Vec2{0.43f, 0.91f}));
    EXPECT_EQ(hands[WaterCan]->anchorPoint(), (Vec2{0.06f, 0.95f}));
    EXPECT_EQ(hands[Hammer]->anchorPoint(), (Vec2{0.5f, 0.5f}));

    // The torch carries its flame behind it, pulsing.
    ASSERT_EQ(hands[Torch]->children().size(), 1u);
    const Node* flame = hands[Torch]->children().front();
    EXPECT_EQ(pictureOf(flame), "EV_UseTool_3_Fire.png");
    EXPECT_EQ(flame->localZOrder(), -1);
    EXPECT_EQ(flame->anchorPoint(), (Vec2{0.927f, 0.629f}));
    EXPECT_EQ(flame->position(), (Vec2{4.87f, 100.21f}));
    // The pulse already runs while the torch is parked and unused, so a short advance is enough to
    // find the flame below full size.
    game.advance(0.05);
    EXPECT_LT(flame->scaleX(), 1);

    // A touch on the screwdriver's icon before the panel is in picks nothing up.
    game.advance(1.0);
    // The panel has left its start but the step is still 0: the step changes on arrival, not when
    // the slide begins.
    EXPECT_GT(panel->position().x, -555);
    EXPECT_EQ(step(), 0);
    game.advance(0.8);
    // The icon moves with the panel, so its place is read at the moment of the tap. A picked tool
    // would show as an icon at opacity 0 and a hand away from its parking place; neither happens.
    tap(inLevel(icons[Screwdriver]));
    EXPECT_EQ(icons[Screwdriver]->opacity(), 150);
    EXPECT_EQ(hands[Screwdriver]->position(), (Vec2{100000, 100000}));
    game.advance(0.2);
    EXPECT_EQ(panel->position(), (Vec2{75 - 130, h / 2}));
    // Arrival does two things together: it sets step 1 and lights the first icon from 150 to 255.
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(icons[Screwdriver]->opacity(), 255);
    // down() without up() keeps the tool in the hand; the icon is hidden for as long as it is
    // held.
    down(inLevel(icons[Screwdriver]));
    EXPECT_EQ(icons[Screwdriver]->opacity(), 0) << "in the hand once the panel is in";
}

} // namespace
} // namespace car_engine_test

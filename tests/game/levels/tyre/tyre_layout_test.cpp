// What the tyre level shows before the first touch.
#include "tyre_fixture.h"

namespace tyre_test {
namespace {

using TyreLayout = TyreLevel;

// The fixture's rests are these waiting positions plus 1000 in x, so homes() and the playthrough's
// check for usable tools depend on the values pinned here.
TEST_F(TyreLayout, EveryToolAndAccessoryWaitsOffScreenUntilAWheelIsTapped) {
    const float h = engine::Director::instance().winSize().height;
    // Five tools share the panel's middle; the six plugs sit around it.
    const std::array<Vec2, 11> at{{{208, h / 2},
                                   {208, h / 2},
                                   {208, h / 2},
                                   {208, h / 2},
                                   {208, h / 2},
                                   {166, 427},
                                   {237, 436},
                                   {259, 373},
                                   {210, 325},
                                   {156, 365},
                                   {208, h / 2}}};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        // An icon waits 1000 to the left of its place on the panel: icon 6, at home at x 237,
        // starts at -763.
        EXPECT_EQ(icons[i]->position(), (Vec2{at[i].x - 1000, at[i].y}));
        EXPECT_EQ(icons[i]->opacity(), 255);
        // Checked in world space because the level layer is shrunk, so a level x does not tell
        // directly where the screen's left edge is.
        EXPECT_LT(icons[i]->worldBoundingBox().maxX(), 0) << "visible before its step";
        EXPECT_EQ(hands[i]->position(), (Vec2{100000, 100000}));
    }
    EXPECT_EQ(pictureOf(extras[0]), "TR_WaterBowl.png");
    EXPECT_EQ(pictureOf(extras[1]), "TR_Tray.png");
    for (const Node* e : extras)
        EXPECT_EQ(e->position(), (Vec2{208 - 1000, h / 2}));
    // A tap where the panel will be picks nothing up.
    tap({208, h / 2});
    for (const Node* icon : icons)
        EXPECT_EQ(icon->opacity(), 255);
}

TEST_F(TyreLayout, CarViewWheelsArrowsAndClosedCloseUp) {
    EXPECT_EQ(level->tag(), 0);
    EXPECT_EQ(wheels[0]->position(), (Vec2{333, 237}));
    EXPECT_EQ(wheels[1]->position(), (Vec2{861, 233}));
    ASSERT_EQ(wheelArrows.size(), 2u);
    expectJumpingAt(wheelArrows[0], {317, 354});
    expectJumpingAt(wheelArrows[1], {842, 354});
    for (const Node* a : wheelArrows) {
        EXPECT_EQ(a->opacity(), 255);
        // expectJumpingAt() also passes for an arrow standing still at its base, so a running
        // action is what shows that it moves.
        EXPECT_GT(a->numberOfRunningActions(), 0u) << "arrows keep jumping";
    }
    EXPECT_EQ(closeUp->scaleX(), 0);
    // Only the first wheel opens on this offset; the reset between wheels leaves the tyre at (120,
    // 0).
    EXPECT_EQ(container->position(), (Vec2{123, 96.1f}));
    EXPECT_EQ(scroll->position(), (Vec2{530, 150}));
    EXPECT_EQ(window(), (engine::Rect{530, 150, 250, engine::Director::instance().winSize().height - 260}));
    EXPECT_EQ(next->scaleX(), 0) << "the next button is never shown";
    EXPECT_EQ(setting->position(), (Vec2{70 - 130, engine::Director::instance().winSize().height - 60}));
}

TEST_F(TyreLayout, HolesStartOpenWithScrewsInAndNothingElse) {
    const std::array<Vec2, 2> at{{{0, 401}, {-30, 581}}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(holes[k]->position(), at[k]);
        EXPECT_EQ(pictureOf(holes[k]), "TR_HoleDark.png");
        EXPECT_EQ(screws[k]->position(), at[k] + Vec2(-30, -12));
        // Tag 2 marks a screw that has been pulled out; the reset puts it back to -1.
        EXPECT_NE(screws[k]->tag(), 2);
        EXPECT_EQ(creams[k]->scaleX(), 0);
        EXPECT_EQ(pictureOf(creams[k]), "TR_Cream1.png");
        EXPECT_EQ(plugs[k]->opacity(), 0);
        // Both bars stand at x -37 and take only their height from the hole, although hole 1 sits
        // at x -30.
        EXPECT_EQ(bars[k]->position(), (Vec2{-37, at[k].y}));
        EXPECT_EQ(bars[k]->percentage(), 0);
        expectJumpingAt(holeArrows[k], at[k] + Vec2(0, 70));
    }
}

TEST_F(TyreLayout, CreamTubeRestsUpsideDownWithCapAndHiddenCream) {
    const Node* tube = hands[Cream];
    EXPECT_EQ(pictureOf(tube), "TR_UseTool4.png");
    EXPECT_EQ(tube->rotation(), 180);
    ASSERT_EQ(tube->children().size(), 2u);
    Node* cap = tube->children()[0];
    Node* cream = tube->children()[1];
    const engine::Size s = tube->contentSize();
    EXPECT_EQ(pictureOf(cap), "TR_Cap.png");
    EXPECT_EQ(cap->position(), (Vec2{s.width / 2, s.height / 2}));
    EXPECT_EQ(pictureOf(cream), "TR_BlueTube.png");
    // Child positions are in the tube's own space, so with the tube turned by 180 degrees this
    // offset of 90 left and 40 down shows as 90 right and 40 up.
    EXPECT_EQ(cream->position(), (Vec2{s.width / 2 - 90, s.height / 2 - 40}));
    EXPECT_EQ(cream->anchorPoint(), (Vec2{1, 0.8f}));
    EXPECT_EQ(cream->scaleX(), 0);
}

// The scene graph holds one reference and the level's own list the second; the fixture's raw
// pointers add none. A count of 3 would mean another owner that could keep the node alive after
// both let go.
TEST_F(TyreLayout, ToolListsHoldOneReferenceEachBesidesTheSceneGraph) {
    for (const Node* n : icons)
        EXPECT_EQ(n->referenceCount(), 2);
    for (const Node* n : hands)
        EXPECT_EQ(n->referenceCount(), 2);
    for (const Node* n : extras)
        EXPECT_EQ(n->referenceCount(), 2);
}

TEST_F(TyreLayout, LogsItsScreenEventOnce) {
    int logged = 0;
    for (const auto& e : game.events("analytics"))
        if (e.str("event") == "TyreRepair") {
            ++logged;
            EXPECT_NE(e.raw("params").find("\"LId1\""), std::string::npos);
        }
    EXPECT_EQ(logged, 1);
}

} // namespace
} // namespace tyre_test

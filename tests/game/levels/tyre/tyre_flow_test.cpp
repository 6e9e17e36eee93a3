// Choosing wheels, the scroll lock, picking tools up and giving them back, and the level's locks.
#include "tyre_fixture.h"

namespace tyre_test {
namespace {

using TyreFlow = TyreLevel;

TEST_F(TyreFlow, NothingAnswersDuringTheFirstTwoSeconds) {
    engine::Director::instance().replaceScene(TyreRepair::createScene());
    game.frames(1);
    auto* fresh = dynamic_cast<TyreRepair*>(game.findByClass("TyreRepair").front());
    ASSERT_NE(fresh, nullptr);
    const TyreRepair::Face face = fresh->face();
    game.advance(1.5);
    game.tap(face.wheels[0]);
    game.advance(0.5);
    for (const engine::Sprite* arrow : face.wheelArrows)
        EXPECT_EQ(arrow->opacity(), 255) << "no wheel was chosen";
}

// After a setting tap or the back key the setting button sits at 254 and the level ignores new
// touches until its fade-in has brought it back.
struct LockCase {
    const char* name;
    bool settingTap;
    double locked; // still locked this long after
    double free;   // free again after this
};
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingLock : public TyreLevel, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SettingLock, TouchesAreIgnoredUntilTheButtonIsBack) {
    const LockCase c = GetParam();
    if (c.settingTap)
        tap(centreInLevel(setting));
    else
        game.backKey(), game.frames(1);
    EXPECT_EQ(setting->opacity(), 254);
    game.advance(c.locked);
    tap(centreInLevel(wheels[0]));
    game.advance(0.3);
    EXPECT_EQ(closeUp->scaleX(), 0) << "a touch during the lock does nothing";
    EXPECT_EQ(wheelArrows[0]->opacity(), 255);
    while (!game.openAlerts().empty())
        game.answerAlert(-2); // "No": stay
    game.advance(c.free - c.locked);
    EXPECT_EQ(setting->opacity(), 255);
    tap(centreInLevel(wheels[0]));
    game.advance(0.3);
    EXPECT_EQ(closeUp->scaleX(), 1);
}

INSTANTIATE_TEST_SUITE_P(, SettingLock,
                         ::testing::Values(LockCase{"setting", true, 1.2, 1.5},
                                           LockCase{"back", false, 0.8, 1.1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TyreFlow, OneWheelOpensEvenWhenBothAreTouchedInTheSameFrame) {
    ASSERT_TRUE(game.touchDown(0, pixels(centreInLevel(wheels[0]))));
    ASSERT_TRUE(game.touchDown(1, pixels(centreInLevel(wheels[1]))));
    game.frames(1);
    game.touchUp(0, pixels(centreInLevel(wheels[0])));
    game.touchUp(1, pixels(centreInLevel(wheels[1])));
    game.advance(3.0);
    EXPECT_EQ(wheelArrows[0]->opacity(), 0);
    EXPECT_EQ(wheelArrows[1]->opacity(), 255) << "the rear wheel is still to be chosen";
    // While the close-up is open the car view ignores taps.
    tap({861, 233});
    EXPECT_EQ(wheelArrows[1]->opacity(), 255);
}

TEST_F(TyreFlow, ToolHangsAboveTheFingerAndFliesBackWhenLetGo) {
    openWheel(0);
    const Vec2 start = home(Screw);
    down(start);
    EXPECT_EQ(icons[Screw]->opacity(), 0);
    EXPECT_EQ(hands[Screw]->position(), start);
    EXPECT_EQ(holeArrows[0]->opacity(), 255);
    EXPECT_EQ(holeArrows[1]->opacity(), 255);
    const Vec2 there{300, 500};
    move(there);
    EXPECT_EQ(hands[Screw]->position(), there + Vec2(0, 100));
    up(there);
    EXPECT_EQ(holeArrows[0]->opacity(), 0);
    game.advance(0.25);
    EXPECT_EQ(hands[Screw]->position(), (Vec2{100000, 100000}));
    EXPECT_EQ(icons[Screw]->opacity(), 0) << "the icon shows again just after";
    game.advance(0.1);
    EXPECT_EQ(icons[Screw]->opacity(), 255);
}

TEST_F(TyreFlow, SecondFingerEndingGivesTheToolBack) {
    openWheel(0);
    down(home(Screw), 0);
    move({300, 400}, 0);
    tap({900, 700}, 1);
    game.advance(0.4);
    EXPECT_EQ(icons[Screw]->opacity(), 255);
    EXPECT_EQ(hands[Screw]->position(), (Vec2{100000, 100000}));
    // The first finger carries nothing any more.
    move(fingerUnder(hitPoint(Screw, 0)), 0);
    EXPECT_NE(screws[0]->tag(), 2);
    up(fingerUnder(hitPoint(Screw, 0)), 0);
}

TEST_F(TyreFlow, ScrollLocksAtTheNextMoveOnceTheTyreIsDownFarEnough) {
    openWheel(0);
    // A short drag: the tyre springs back inside its bounds, no lock.
    const Vec2 from{window().midX(), window().maxY() - 40};
    down(from);
    slideTo(from, from - Vec2{0, 120});
    up(from - Vec2{0, 120});
    EXPECT_GT(container->position().y, -160);
    down({300, 300});
    move({310, 300});
    up({310, 300});
    EXPECT_TRUE(scroll->isScrollingEnabled());

    scrollDown();
    const float y = container->position().y;
    ASSERT_LE(y, -160);
    EXPECT_TRUE(scroll->isScrollingEnabled()) << "the scroll view's own drag does not lock it";
    down({300, 300}); // a move the level hears, no tool in the hand
    move({310, 300});
    up({310, 300});
    EXPECT_EQ(container->position().y, -180);
    EXPECT_FALSE(scroll->isScrollingEnabled());
    EXPECT_EQ(wheelArrows[0]->opacity(), 0);
    // Locked: dragging the window no longer moves the tyre.
    down(from);
    slideTo(from, from + Vec2{0, 100});
    up(from + Vec2{0, 100});
    EXPECT_EQ(container->position().y, -180);
}

} // namespace
} // namespace tyre_test

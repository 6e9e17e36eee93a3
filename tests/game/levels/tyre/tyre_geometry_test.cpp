// The picture sizes against the level's hit tests: with the tyre locked in its window, a finger
// that holds a tool over one hole is inside the window and the tool covers that hole only; the
// plug icons of the rosette can each be picked on their own.
#include "tyre_fixture.h"

namespace tyre_test {
namespace {

using TyreGeometry = TyreLevel;

engine::Rect boxHungAt(const Node* hand, Vec2 centre) {
    const engine::Size s = hand->contentSize();
    const Vec2 a = hand->anchorPoint();
    // Held upright over the point (the cream tube rests upside down: same box).
    return {centre.x - a.x * s.width, centre.y - a.y * s.height, s.width, s.height};
}

TEST_F(TyreGeometry, EveryToolCanBeHeldOverEitherHoleWithoutCoveringTheOther) {
    openWheel(0);
    scrollDown();
    down({300, 300});
    move({310, 300}); // locks the tyre
    up({310, 300});
    ASSERT_EQ(container->position().y, -180);
    for (const int tool : {Screw, Water, Towel, Cream, Plug, Finisher}) {
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE("tool " + std::to_string(tool) + " hole " + std::to_string(k));
            const Vec2 p = hitPoint(tool, k);
            EXPECT_TRUE(window().contains(p));
            EXPECT_TRUE(window().contains(fingerUnder(p))) << "the finger reaches it inside the window";
            const engine::Rect box = boxHungAt(hands[tool], p);
            EXPECT_TRUE(box.contains(p));
            EXPECT_FALSE(box.contains(hitPoint(tool, 1 - k))) << "a plain drag onto one hole takes that hole";
        }
    }
}

TEST_F(TyreGeometry, PlugIconsOfTheRosetteDoNotOverlap) {
    playUpToPlugs();
    for (int i = 4; i <= 9; ++i) {
        const engine::Rect a = icons[i]->boundingBox();
        EXPECT_TRUE(a.contains(home(i)));
        for (int j = i + 1; j <= 9; ++j)
            EXPECT_FALSE(a.intersects(icons[j]->boundingBox())) << i << " and " << j;
    }
}

TEST_F(TyreGeometry, FirstHoleIsReachableBeforeTheTyreIsScrolled) {
    openWheel(0);
    for (const int tool : {Screw, Water, Towel, Cream, Plug, Finisher})
        EXPECT_TRUE(window().contains(fingerUnder(hitPoint(tool, 0)))) << tool;
}

} // namespace
} // namespace tyre_test

/*
 * Checks 2D affine transforms and rectangles on hand-computed points: turning direction, product
 * order, inverses and edge-inclusive hit tests. Transform results are compared through a small
 * tolerance because sines and cosines are not exact in floats; the Rect cases use exact yes-or-no
 * answers.
 */
#include <gtest/gtest.h>

#include "engine/math/affine.h"

namespace engine {
namespace {

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Affine, PositiveDegreesTurnClockwiseWithYUp) {
    struct Case {
        float degrees;
        Vec2 expected; // where (1, 0) lands
    };
    const Case cases[] = {{0, {1, 0}},   {90, {0, -1}}, {180, {-1, 0}},
                          {270, {0, 1}}, {-90, {0, 1}}, {45, {0.70710678f, -0.70710678f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        expectNear(Affine::rotationDegrees(c.degrees).apply({1, 0}), c.expected);
    }
}

TEST(Affine, ComposesRightToLeftAndInverts) {
    const Affine m = Affine::translation({10, 20}) * Affine::rotationDegrees(30) * Affine::scaling(2, 3);
    const Vec2 p{5, -7};
    // Scaling acts first: (5, -7) becomes (10, -21), is then turned by 30 degrees and last moved
    // by (10, 20).
    expectNear(m.apply(p), Affine::translation({10, 20}).apply(Affine::rotationDegrees(30).apply({10, -21})));
    expectNear(m.inverse().apply(m.apply(p)), p);
    expectNear((m * m.inverse()).apply(p), p);
}

TEST(Affine, SingularInverseHitsNothing) {
    const Affine collapsed = Affine::scaling(0, 0);
    const Vec2 p = collapsed.inverse().apply({3, 4});
    EXPECT_FALSE((Rect{-1000, -1000, 2000, 2000}.contains(p)));
}

TEST(Affine, RectBoxCoversTheTurnedCorners) {
    // The width is the diagonal, 10·√2 = 14.1421. Corner (10, 0) swings down to (7.07, -7.07) and
    // sets minY.
    const Rect box = Affine::rotationDegrees(45).applyToRect({0, 0, 10, 10});
    EXPECT_NEAR(box.size.width, 14.1421f, 1e-3f);
    EXPECT_NEAR(box.size.height, 14.1421f, 1e-3f);
    EXPECT_NEAR(box.minY(), -7.0711f, 1e-3f);
    EXPECT_NEAR(box.minX(), 0, 1e-4f);
}

TEST(Rect, EdgesCountSoAZeroBoxHoldsItsOwnPoint) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({40, 60}));
    EXPECT_FALSE(r.contains({40.01f, 60}));
    const Rect point{5, 5, 0, 0};
    EXPECT_TRUE(point.contains({5, 5}));
    EXPECT_FALSE(point.contains({5, 5.001f}));
    EXPECT_TRUE(r.intersects({40, 60, 5, 5})); // touching corners
    EXPECT_FALSE(r.intersects({40.5f, 60, 5, 5}));
    EXPECT_TRUE(r.intersects({25, 30, 0, 0})); // a zero box inside
}

} // namespace
} // namespace engine

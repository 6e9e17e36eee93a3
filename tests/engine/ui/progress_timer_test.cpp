/*
 * Checks a bar that reveals part of a picture: which rectangle shows for a given midpoint, change
 * rate and percentage, and which triangles and picture coordinates follow from it. A table of
 * cases goes through the setters into visibleRect, and a separate test takes one bar through the
 * director's draw list.
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/render/draw_list.h"
#include "engine/render/test_assets.h"
#include "engine/ui/progress_timer.h"

namespace engine::fixtures {
namespace {

// The midpoint is a fraction of the picture, with 0 at the left and the bottom, and marks where
// the bar grows from. A rate of 1 lets an axis follow the percentage, while 0 keeps it at full
// length. In RightToLeft, 30 percent of 100 is 30 wide and the origin is (100 - 30) x 1 = 70.
struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percent;
    Rect visible; // of a 100 x 50 picture
};

class ProgressBar : public EngineTest, public ::testing::WithParamInterface<BarCase> {
protected:
    // The picture is built in memory, opaque white, so these tests need no asset file.
    Ref<ProgressTimer> makeBar() {
        Image img;
        img.width = 100;
        img.height = 50;
        img.rgba.assign(100 * 50 * 4, 255);
        return ProgressTimer::create(Sprite::create(Ref<Texture>(new Texture("bar.png", img))));
    }
};

TEST_P(ProgressBar, ShowsThePartTheMidpointAndRateGive) {
    const BarCase& c = GetParam();
    Ref<ProgressTimer> bar = makeBar();
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    EXPECT_EQ(bar->contentSize(), (Size{100, 50}));
    const Rect r = bar->visibleRect();
    EXPECT_NEAR(r.minX(), c.visible.minX(), 1e-3);
    EXPECT_NEAR(r.minY(), c.visible.minY(), 1e-3);
    EXPECT_NEAR(r.size.width, c.visible.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, c.visible.size.height, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Bars, ProgressBar,
                         ::testing::Values(
                             // The water bars: left to right.
                             BarCase{"LeftToRightEmpty", {0, 1}, {1, 0}, 0, {0, 0, 0, 50}},
                             BarCase{"LeftToRightQuarter", {0, 1}, {1, 0}, 25, {0, 0, 25, 50}},
                             BarCase{"LeftToRightFull", {0, 1}, {1, 0}, 100, {0, 0, 100, 50}},
                             // The oil gauge: upwards from the bottom.
                             BarCase{"UpwardsHalf", {0.5f, 0}, {0, 1}, 50, {0, 0, 100, 25}},
                             BarCase{"UpwardsFromOrigin", {0, 0}, {0, 1}, 40, {0, 0, 100, 20}},
                             BarCase{"RightToLeft", {1, 0}, {1, 0}, 30, {70, 0, 30, 50}},
                             BarCase{"FromTheMiddleOut", {0.5f, 0.5f}, {1, 1}, 50, {25, 12.5f, 50, 25}},
                             BarCase{"ClampedAbove", {0, 1}, {1, 0}, 180, {0, 0, 100, 50}},
                             BarCase{"ClampedBelow", {0, 1}, {1, 0}, -20, {0, 0, 0, 50}}),
                         [](const ::testing::TestParamInfo<BarCase>& param) {
                             // The result becomes part of the test's name, where gtest takes only
                             // letters, digits and underscores, and no two cases may share one.
                             return std::string(param.param.name);
                         });

// Runs once and without a parameter, so GetParam must not be called from here.
TEST_F(ProgressBar, DrawsTheVisiblePartWithMatchingPictureCoordinates) {
    Ref<ProgressTimer> bar = makeBar();
    bar->setMidpoint({0.5f, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPosition({300, 200}); // anchor in the middle: content spans (250..350, 175..225)
    scene->addChild(bar);
    DrawList list;
    director().collectDrawList(scene, list);
    EXPECT_TRUE(list.commands().empty()) << "an empty bar draws nothing";

    bar->setPercentage(50);
    bar->setOpacity(128);
    list.clear();
    director().collectDrawList(scene, list);
    ASSERT_EQ(list.commands().size(), 1u);
    const auto& v = list.commands()[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // The starting values lie far outside the scene, so the first vertex replaces all four.
    float minY = 1e9f, maxY = -1e9f, minV = 1e9f, maxV = -1e9f;
    for (const Vertex& x : v) {
        minY = std::min(minY, x.position.y), maxY = std::max(maxY, x.position.y);
        minV = std::min(minV, x.uv.y), maxV = std::max(maxV, x.uv.y);
        EXPECT_EQ(x.color.a, 128);
    }
    // Half of a height of 50 is 25, so the bar covers 175 to 200.
    EXPECT_FLOAT_EQ(minY, 175);
    EXPECT_FLOAT_EQ(maxY, 200);
    // The lower half of the picture: rows stored top first, so v runs 0.5 .. 1.
    EXPECT_FLOAT_EQ(minV, 0.5f);
    EXPECT_FLOAT_EQ(maxV, 1.0f);
}

} // namespace
} // namespace engine::fixtures

/*
 * Drives a scroll view with queued touches and reads the outcome from its container's position,
 * from a second listener's count and from the collected draw list. Touches go through the
 * director's queue, so the helper runs a frame after each one before anything is checked. The
 * strip is taller than the view, so offsets within bounds are zero or negative. The last tests
 * change the view's parent, global z and direction, to see that touches, clip and drawing order
 * follow.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/events/event_dispatcher.h"
#include "engine/node/drawing_order.h"
#include "engine/node/layer.h"
#include "engine/node/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/ui/scroll_view.h"

namespace engine::fixtures {
namespace {

// The tyre close-up's window: 250 x 508 at (530, 150) over a 250 x 680 strip.
class ScrollViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ref<Layer> strip = Layer::create();
        // A plain pointer is enough here: the view holds the strip as its child, and the fixture
        // holds the view for the whole test.
        container = strip.get();
        view = ScrollView::create({250, 508}, strip.get());
        view->setPosition({530, 150});
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize({250, 680});
        scene->addChild(view);
        // Hears whatever the scroll view lets through.
        below = TouchListener::create();
        below->onBegan = [this](const Touch&) {
            ++belowBegan;
            return true;
        };
        // The listener comes behind the scroll view, so a touch the view swallows does not raise
        // belowBegan.
        director().eventDispatcher().addListener(below, 1);
    }
    void touch(TouchPhase phase, Vec2 at) {
        director().queueTouch(phase, 1, at);
        frames(1);
    }
    // Leaves the finger down. The caller sends Ended, so a test can look at the container both
    // before and after the release. The way is split in two, (600, 300) to (640, 340) passing
    // (620, 320), so the steps have to add up.
    void drag(Vec2 from, Vec2 to) {
        touch(TouchPhase::Began, from);
        touch(TouchPhase::Moved, (from + to) * 0.5f);
        touch(TouchPhase::Moved, to);
    }

    Ref<ScrollView> view;
    Node* container = nullptr;
    Ref<TouchListener> below;
    int belowBegan = 0;
};

TEST_F(ScrollViewTest, ItsBoxIsTheViewAndTheContainerIsItsContent) {
    EXPECT_EQ(view->boundingBox(), (Rect{530, 150, 250, 508}));
    EXPECT_EQ(view->contentSize(), (Size{250, 508}));
    EXPECT_EQ(view->viewSize(), (Size{250, 508}));
    EXPECT_EQ(container->parent(), view.get());
    EXPECT_EQ(container->contentSize(), (Size{250, 680}));
    // The lowest offset is view height less content height, 508 - 680 = -172, where the strip's
    // top edge meets the view's. At 0 the bottom edges meet.
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0, 508 - 680}));
    EXPECT_EQ(view->maxContainerOffset(), (Vec2{0, 0}));
    // An x of 120 lies outside the range of 0 to 0 and is kept, so setting an offset does not
    // clamp it.
    view->setContentOffset({120, -50});
    EXPECT_EQ(container->position(), (Vec2{120, -50}));
    EXPECT_EQ(view->contentOffset(), (Vec2{120, -50}));
}

TEST_F(ScrollViewTest, ClaimsAndSwallowsTouchesInsideAndDragsAlongItsDirection) {
    view->setContentOffset({120, -100});
    drag({600, 300}, {640, 340}); // diagonal: only the vertical part counts
    EXPECT_EQ(belowBegan, 0);
    // The finger moved by (40, 40): y goes from -100 to -60 and x stays where it was.
    EXPECT_EQ(container->position(), (Vec2{120, -60}));
    touch(TouchPhase::Ended, {640, 340});
    EXPECT_EQ(container->position(), (Vec2{120, -60})) << "inside its bounds it stays";
}

TEST_F(ScrollViewTest, ReleaseBringsTheContainerBackInsideItsBounds) {
    struct Case {
        float startY, dragY, endY;
    };
    // With bounds of -172 to 0, -100 + 200 = 100 is pulled back to 0, -100 - 200 = -300 is raised
    // to -172, and -50 + 20 = -30 is inside and stays.
    for (const Case c : {Case{-100, 200, 0}, Case{-100, -200, -172}, Case{-50, 20, -30}}) {
        view->setContentOffset({120, c.startY});
        drag({600, 400}, {600, 400 + c.dragY});
        EXPECT_EQ(container->position().y, c.startY + c.dragY) << "dragging is free";
        touch(TouchPhase::Ended, {600, 400 + c.dragY});
        // The x of 120 survives the release although its own range is 0 to 0, since a vertical
        // view corrects y alone.
        EXPECT_EQ(container->position(), (Vec2{120, c.endY}));
    }
}

TEST_F(ScrollViewTest, TouchesOutsideOrWithScrollingOffPassThrough) {
    // The view begins at x = 530, so 400 is to the left of it.
    touch(TouchPhase::Began, {400, 300});
    touch(TouchPhase::Ended, {400, 300});
    EXPECT_EQ(belowBegan, 1);

    view->setScrollingEnabled(false);
    view->setContentOffset({120, -20});
    drag({600, 300}, {600, 380});
    touch(TouchPhase::Ended, {600, 380});
    // The touch outside counted one already, so two means that the touch inside the view got
    // through as well once scrolling was off.
    EXPECT_EQ(belowBegan, 2);
    EXPECT_EQ(container->position(), (Vec2{120, -20}));
}

TEST_F(ScrollViewTest, ALockSetDuringADragIsNotUndoneOnRelease) {
    view->setContentOffset({120, -100});
    drag({600, 400}, {600, 340});
    // What the tyre level does on a move once the strip is low enough.
    container->setPositionY(-180);
    // The -180 just set is below the minimum of -172, so a release that still corrected the
    // position would raise it. Switching scrolling off in the middle of a drag has to stop both
    // the next move and that correction.
    view->setScrollingEnabled(false);
    touch(TouchPhase::Moved, {600, 300});
    touch(TouchPhase::Ended, {600, 300});
    EXPECT_EQ(container->position(), (Vec2{120, -180}));
}

TEST_F(ScrollViewTest, FollowsItsParentsTransformForTouchesAndClip) {
    // A parent scaled to 0 (the closed close-up) shrinks the view to a point: nothing inside.
    Ref<Layer> holder = Layer::create();
    scene->addChild(holder);
    // The fixture's own reference keeps the view alive while it has no parent.
    view->removeFromParent();
    holder->addChild(view);
    holder->setScale(0);
    touch(TouchPhase::Began, {600, 300});
    touch(TouchPhase::Ended, {600, 300});
    // The same point lies inside the view at full scale, so a count of one shows that hit testing
    // takes the parent's scale into account.
    EXPECT_EQ(belowBegan, 1);

    holder->setScale(1);
    Ref<Sprite> inside =
        Sprite::create(Ref<Texture>(new Texture("t.png", Image{2, 2, PixelBuffer(16, 255)})));
    container->addChild(inside);
    DrawList list;
    director().collectDrawList(scene, list);
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::PushClip);
    // The clip is given in scene coordinates: the view's position and size under a parent at scale
    // 1.
    EXPECT_EQ(list.commands()[0].clip, (Rect{530, 150, 250, 508}));
    EXPECT_EQ(list.commands()[1].kind, DrawCommand::Kind::Triangles);
    EXPECT_EQ(list.commands()[2].kind, DrawCommand::Kind::PopClip);
}

TEST_F(ScrollViewTest, ALiftedViewKeepsItsContentInsideTheClip) {
    // A global z lifts the view with everything in it, over or under the rest of the scene.
    auto square = [] {
        return Sprite::create(Ref<Texture>(new Texture("t.png", Image{2, 2, PixelBuffer(16, 255)})));
    };
    Ref<Sprite> inside = square();
    container->addChild(inside);
    Ref<Sprite> beside = square();
    scene->addChild(beside);
    using Kind = DrawCommand::Kind;
    const struct {
        float globalZ;
        std::vector<Kind> drawn; // beside is the lone Triangles outside the clip
    } cases[] = {
        {1, {Kind::Triangles, Kind::PushClip, Kind::Triangles, Kind::PopClip}},
        {-1, {Kind::PushClip, Kind::Triangles, Kind::PopClip, Kind::Triangles}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.globalZ);
        view->setGlobalZOrder(c.globalZ);
        DrawList list;
        director().collectDrawList(scene, list);
        std::vector<Kind> kinds;
        for (const DrawCommand& cmd : list.commands())
            kinds.push_back(cmd.kind);
        EXPECT_EQ(kinds, c.drawn);
        // Touches follow the same order: the content before its view, the view as it is drawn.
        const std::vector<Node*> order = drawingOrder(scene.get());
        const auto at = [&](const Node* n) {
            return std::find(order.begin(), order.end(), n) - order.begin();
        };
        // View, container and content take neighbouring places, so nothing from the rest of the
        // scene can slip in between. The sprite beside them comes after the view only when the
        // view's global z is negative.
        EXPECT_EQ(at(inside.get()), at(container) + 1);
        EXPECT_EQ(at(container), at(view.get()) + 1);
        EXPECT_EQ(at(beside.get()) > at(view.get()), c.globalZ < 0);
    }
}

struct DirectionCase {
    ScrollView::Direction direction;
    Vec2 moved;
};

// A class of its own, so that the plain tests of the base fixture run once and without a
// parameter.
class ScrollDirection : public ScrollViewTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ScrollDirection, MovesOnlyAlongTheAllowedAxes) {
    view->setDirection(GetParam().direction);
    // Larger than the view on both axes, with minimum offsets of 250 - 500 = -250 and 508 - 1000 =
    // -492, so starting at -100 leaves room to move either way.
    view->setContentSize({500, 1000});
    view->setContentOffset({-100, -100});
    // The finger moves by (30, 40), and each direction keeps only its own part of that.
    drag({600, 300}, {630, 340});
    EXPECT_EQ(container->position(), (Vec2{-100, -100}) + GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Directions, ScrollDirection,
                         ::testing::Values(DirectionCase{ScrollView::Direction::Vertical, {0, 40}},
                                           DirectionCase{ScrollView::Direction::Horizontal, {30, 0}},
                                           DirectionCase{ScrollView::Direction::Both, {30, 40}}));

} // namespace
} // namespace engine::fixtures

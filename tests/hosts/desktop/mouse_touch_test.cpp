#include <gtest/gtest.h>
#include <vector>

#include "hosts/desktop/mouse_touch.h"

namespace desktop {
namespace {

struct Seen {
    engine::TouchPhase phase;
    int id;
    engine::Vec2 at;
};

class MouseTouchTest : public ::testing::Test {
protected:
    std::vector<Seen> seen;
    MouseTouch mouse{[this](engine::TouchPhase p, int id, engine::Vec2 at) { seen.push_back({p, id, at}); }};
};

TEST_F(MouseTouchTest, PressDragReleaseIsOneTouchWithYFlipped) {
    mouse.setWindow({1024, 768}, {1024, 768});
    mouse.motion(5, 5); // not held: no touch
    mouse.buttonDown(100, 100);
    mouse.motion(110, 120);
    mouse.buttonUp(120, 700);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(seen[1].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(seen[2].phase, engine::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(seen[0].at.x, 100);
    EXPECT_FLOAT_EQ(seen[0].at.y, 668); // top-left 100 is 668 from the bottom
    EXPECT_FLOAT_EQ(seen[2].at.y, 68);
    EXPECT_EQ(seen[0].id, seen[2].id);
    mouse.motion(1, 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MouseTouchTest, LeavingTheWindowCancelsTheHeldTouchOnce) {
    mouse.buttonDown(10, 10);
    mouse.motion(20, 30);
    mouse.cancel();
    mouse.cancel();
    mouse.buttonUp(20, 30); // the release after a cancel is not a second end
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].phase, engine::TouchPhase::Cancelled);
    EXPECT_FLOAT_EQ(seen[2].at.x, 20); // where the finger was last
    EXPECT_FALSE(mouse.held());
}

TEST_F(MouseTouchTest, ASecondButtonWhileHeldIsTheSameFinger) {
    mouse.buttonDown(10, 10);
    mouse.buttonDown(50, 50);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(MouseTouchTest, ScalesMouseUnitsToPixelsOnDenseScreensAndResizes) {
    mouse.setWindow({2048, 1536}, {1024, 768});
    engine::Vec2 p = mouse.toWindowPixels(512, 0);
    EXPECT_FLOAT_EQ(p.x, 1024);
    EXPECT_FLOAT_EQ(p.y, 1536);
    mouse.setWindow({0, 0}, {0, 0}); // a collapsed window keeps the last usable size
    p = mouse.toWindowPixels(512, 768);
    EXPECT_FLOAT_EQ(p.x, 1024);
    EXPECT_FLOAT_EQ(p.y, 0);
    mouse.setWindow({1, 1}, {1, 1});
    p = mouse.toWindowPixels(0, 0);
    EXPECT_FLOAT_EQ(p.y, 1);
}

TEST_F(MouseTouchTest, ALetterboxedGameHearsThePointerInsideItsOwnArea) {
    // A portrait window: the game's 600 x 450 area sits 225 down, bars above and below it.
    mouse.setWindow({600, 900}, {600, 900}, {0, 225, 600, 450});
    engine::Vec2 p = mouse.toWindowPixels(300, 225); // the area's top edge
    EXPECT_FLOAT_EQ(p.x, 300);
    EXPECT_FLOAT_EQ(p.y, 450);
    p = mouse.toWindowPixels(0, 675); // its lower-left corner
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    // A wide one on a dense screen: bars at the sides, in drawable pixels.
    mouse.setWindow({2400, 1200}, {1200, 600}, {400, 0, 1600, 1200});
    p = mouse.toWindowPixels(600, 300);
    EXPECT_FLOAT_EQ(p.x, 800);
    EXPECT_FLOAT_EQ(p.y, 600);
}

} // namespace
} // namespace desktop

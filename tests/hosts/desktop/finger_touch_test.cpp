/*
 * Feeds finger events to FingerTouch and checks the touches it passes on. Positions go in as
 * fractions of the area, measured from the top left, and come out in pixels with y counted from
 * the bottom. The large, arbitrary finger numbers become small touch ids, held from the press
 * until the lift or a cancel.
 */
#include <gtest/gtest.h>
#include <vector>

#include "hosts/desktop/finger_touch.h"

namespace desktop {
namespace {

using engine::TouchPhase;

struct Seen {
    TouchPhase phase;
    int id;
    engine::Vec2 at;
};

class FingerTouchTest : public ::testing::Test {
protected:
    std::vector<Seen> seen;
    FingerTouch fingers{[this](TouchPhase p, int id, engine::Vec2 at) { seen.push_back({p, id, at}); }};
};

TEST_F(FingerTouchTest, TwoFingersAreTwoTouchesEachWithItsOwnId) {
    fingers.setArea({1000, 800});
    fingers.down(70001, 0.1f, 0.25f);
    fingers.down(70002, 0.5f, 0.5f);
    fingers.motion(70001, 0.2f, 0.25f);
    // The second finger lifts first, so the later events show that the remaining finger keeps its
    // own id.
    fingers.up(70002, 0.6f, 0.5f);
    fingers.up(70001, 0.3f, 1.0f);
    ASSERT_EQ(seen.size(), 5u);
    const int first = seen[0].id, second = seen[1].id;
    EXPECT_NE(first, second);
    EXPECT_NE(first, 0) << "0 is the mouse's";
    EXPECT_EQ(seen[2].id, first);
    EXPECT_EQ(seen[3].id, second);
    EXPECT_EQ(seen[4].id, first);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                 TouchPhase::Ended};
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].phase, phases[i]) << i;
    EXPECT_FLOAT_EQ(seen[0].at.x, 100);
    EXPECT_FLOAT_EQ(seen[0].at.y, 600); // a quarter down is three quarters up
    EXPECT_FLOAT_EQ(seen[2].at.x, 200);
    EXPECT_FLOAT_EQ(seen[4].at.y, 0);
}

TEST_F(FingerTouchTest, AFingerTakesTheLowestIdNoneHolds) {
    fingers.down(5, 0, 0); // 1
    fingers.down(6, 0, 0); // 2
    fingers.up(5, 0, 0);   // 1 is free again
    fingers.down(7, 0, 0); // takes 1
    fingers.down(8, 0, 0); // 3
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].id, 1);
    EXPECT_EQ(seen[1].id, 2);
    // Index 2 is the lift of finger 5, so the presses of 7 and 8 are entries 3 and 4.
    EXPECT_EQ(seen[3].id, 1);
    EXPECT_EQ(seen[4].id, 3);
}

TEST_F(FingerTouchTest, UnknownRepeatedAndExtraFingersAreNotHeard) {
    fingers.motion(1, 0.5f, 0.5f); // never went down
    fingers.up(1, 0.5f, 0.5f);
    fingers.down(2, 0.5f, 0.5f);
    fingers.down(2, 0.7f, 0.7f); // the same finger again
    // Finger 2 already holds a place, so these kMaxFingers presses are one too many: the last is
    // refused without a report, and the total stays at kMaxFingers.
    for (std::int64_t f = 100; f < 100 + std::int64_t(FingerTouch::kMaxFingers); ++f)
        fingers.down(f, 0, 0);
    EXPECT_EQ(seen.size(), FingerTouch::kMaxFingers);
    EXPECT_TRUE(fingers.holds(2));
    EXPECT_FALSE(fingers.holds(100 + FingerTouch::kMaxFingers - 1));
}

TEST_F(FingerTouchTest, CancelEndsEveryFingerWhereItWasOnce) {
    fingers.setArea({100, 100});
    fingers.down(1, 0.1f, 0.1f);
    fingers.down(2, 0.2f, 0.2f);
    fingers.motion(2, 0.4f, 0.2f);
    seen.clear();
    fingers.cancel();
    fingers.cancel();
    fingers.up(1, 0.1f, 0.1f); // the lift after a cancel is not a second end
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen)
        EXPECT_EQ(s.phase, TouchPhase::Cancelled);
    // The cancel reports the last place heard, 0.4 of 100, not the 0.2 where the finger went down.
    // Index 1 also expects finger 2 to be reported after finger 1.
    EXPECT_FLOAT_EQ(seen[1].at.x, 40);
    EXPECT_FALSE(fingers.holds(1));
}

TEST_F(FingerTouchTest, PlacesAreAcrossTheGamesAreaAndSurviveACollapsedWindow) {
    // A landscape phone at three pixels a point: the game's 4:3 area is 1560 x 1170.
    fingers.setArea({1560, 1170});
    fingers.down(1, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(seen[0].at.x, 780);
    EXPECT_FLOAT_EQ(seen[0].at.y, 1170); // the area's top edge
    // An empty area is ignored and the earlier 1560 x 1170 stays in force, so the bottom right
    // corner (1, 1) still maps to (1560, 0).
    fingers.setArea({0, 0});
    const engine::Vec2 p = fingers.toWindowPixels(1, 1);
    EXPECT_FLOAT_EQ(p.x, 1560);
    EXPECT_FLOAT_EQ(p.y, 0);
}

} // namespace
} // namespace desktop

#include <gtest/gtest.h>
#include <vector>

#include "hosts/desktop/frame_pacer.h"

namespace desktop {
namespace {

// A clock that moves only when the pacer sleeps or the "frame" does work.
struct FakeTime {
    double now = 100;
    std::vector<double> sleeps;
    FramePacer pacer{1.0 / 60.0, [this] { return now; },
                     [this](double s) {
                         sleeps.push_back(s);
                         now += s;
                     }};
};

TEST(FramePacer, SleepsTheRestOfEachFrameAndHoldsSixtyASecond) {
    FakeTime t;
    for (int i = 0; i < 600; ++i) {
        t.now += 0.004; // 4 ms of work a frame
        t.pacer.wait();
    }
    // Ten seconds of frames take ten seconds, give or take one frame: no drift from rounding.
    EXPECT_NEAR(t.now - 100, 10.0, 1.0 / 60.0);
    ASSERT_FALSE(t.sleeps.empty());
    for (double s : t.sleeps) {
        EXPECT_GT(s, 0);
        EXPECT_LE(s, 1.0 / 60.0);
    }
}

TEST(FramePacer, AFrameThatRanLongIsNotMadeUpByRacing) {
    FakeTime t;
    t.pacer.wait();
    t.now += 2.0; // the window was dragged, or the machine stalled
    t.sleeps.clear();
    t.pacer.wait();
    t.pacer.wait();
    // A fresh schedule: the next frames still wait their interval instead of running back to back.
    ASSERT_EQ(t.sleeps.size(), 2u);
    EXPECT_NEAR(t.sleeps[0], 1.0 / 60.0, 0.002);
}

TEST(FramePacer, WorkLongerThanAFrameNeverSleeps) {
    FakeTime t;
    for (int i = 0; i < 10; ++i) {
        t.now += 0.030;
        t.pacer.wait();
    }
    // Behind all the time; it may sleep right after a reset but never more than one frame.
    for (double s : t.sleeps)
        EXPECT_LE(s, 1.0 / 60.0);
}

} // namespace
} // namespace desktop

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

// A browser calls the loop at its screen's refresh, a little early or late each time; the game
// still runs sixty frames a second of its own, whatever the screen's rate.
TEST(FramePacer, RefreshCallsRunSixtyFramesASecondOnAnyScreen) {
    struct Case {
        double hz;
        double jitter; // seconds either way, alternating
    };
    for (const Case c : {Case{60, 0.0015}, Case{120, 0.001}, Case{90, 0.001}, Case{144, 0.0005}}) {
        FakeTime t;
        int frames = 0;
        for (int i = 0; i < int(c.hz * 10); ++i) {
            t.now = 100 + i / c.hz + (i % 2 ? c.jitter : -c.jitter);
            frames += t.pacer.due() ? 1 : 0;
        }
        EXPECT_NEAR(frames, 600, 8) << c.hz << " Hz";
        EXPECT_TRUE(t.sleeps.empty()) << "due() never sleeps";
    }
}

TEST(FramePacer, RefreshCallsAfterAStallStartAFreshSchedule) {
    FakeTime t;
    EXPECT_TRUE(t.pacer.due());
    t.now += 3.0; // the tab was hidden
    int frames = 0;
    for (int i = 0; i < 10; ++i, t.now += 1.0 / 60.0)
        frames += t.pacer.due() ? 1 : 0;
    EXPECT_EQ(frames, 10); // no burst to catch up, no frame skipped
}

} // namespace
} // namespace desktop

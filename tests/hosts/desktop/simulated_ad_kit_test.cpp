/*
 * Drives the simulated ad kit through loading, showing, closing and reloading, and checks both its
 * state and the callbacks it sends. State such as covering() changes inside show(), while
 * callbacks wait for the next tick(), so tests call tick(0) to collect them without letting time
 * pass. A placement has to be cached and given time to load before show() has an effect. The
 * Recorder keeps callbacks in order, which lets a test compare a whole ad's life with one list.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "hosts/desktop/simulated_ad_kit.h"

namespace desktop {
namespace {

// Writes down every callback, as "callback name".
struct Recorder : platform::AdKitListener {
    std::vector<std::string> calls;
    void adViewDidReceiveAd(const std::string& n) override { calls.push_back("receive " + n); }
    void adViewDidFailToReceiveAdWithError(const std::string& n, const std::string&) override {
        calls.push_back("fail " + n);
    }
    void adViewWillPresentScreen(const std::string& n) override { calls.push_back("present " + n); }
    void adViewWillDismissScreen(const std::string& n) override { calls.push_back("willDismiss " + n); }
    void adViewDidDismissScreen(const std::string& n) override { calls.push_back("dismiss " + n); }
    void adViewWillLeaveApplication(const std::string& n) override { calls.push_back("leave " + n); }
    void reward(const std::string& n, const std::string&, double) override { calls.push_back("reward " + n); }
};

class SimulatedAdKitTest : public ::testing::Test {
protected:
    void SetUp() override { kit.setListener(&listener); }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0)
            kit.tick(1.0 / 60.0);
    }
    // Presses and releases at the centre of the button's current rectangle, so it follows the
    // kit's layout. The dismissal callbacks are delivered by the next tick, which the callers
    // supply.
    void clickClose() {
        engine::Rect x = kit.closeButton();
        kit.mouseDown({x.midX(), x.midY()});
        kit.mouseUp({x.midX(), x.midY()});
    }
    SimulatedAdKit kit;
    Recorder listener;
};

TEST_F(SimulatedAdKitTest, BannerLoadsAfterAboutASecondAndReportsItsHeight) {
    kit.cache("home");
    run(0.8);
    EXPECT_FALSE(kit.isAvailable("home"));
    EXPECT_TRUE(listener.calls.empty());
    // Brings the total to 1.2 s, so the load has to finish between 0.8 s and 1.2 s after cache().
    run(0.4);
    EXPECT_TRUE(kit.isAvailable("home"));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"receive home"});
    EXPECT_EQ(kit.bannerHeightInPixels(""), 0); // loaded, not on screen
    kit.show("home");
    EXPECT_TRUE(kit.bannerVisible());
    EXPECT_EQ(kit.bannerHeightInPixels(""), 50);
    EXPECT_TRUE(kit.isAvailable("home")); // still the loaded banner while it shows
    // The height is given in window pixels and follows the window while the banner shows: 50
    // becomes 100 after this resize.
    kit.setWindowPixels({2048, 1536});
    EXPECT_EQ(kit.bannerHeightInPixels(""), 100);
    kit.hide("home");
    EXPECT_EQ(kit.bannerHeightInPixels(""), 0);
    EXPECT_FALSE(kit.covering());
}

TEST_F(SimulatedAdKitTest, CallbacksArriveOnlyFromTheLoopTick) {
    kit.cache("gameover");
    run(3.1);
    listener.calls.clear();
    kit.show("gameover");
    EXPECT_TRUE(listener.calls.empty()); // not from inside show()
    kit.tick(0);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"present gameover"});
}

TEST_F(SimulatedAdKitTest, InterstitialCoversTheWindowUntilClosedThenReloads) {
    kit.show("gameover"); // not loaded yet: nothing
    kit.tick(0);
    EXPECT_FALSE(kit.covering());
    kit.cache("gameover");
    run(3.1);
    ASSERT_TRUE(kit.isAvailable("gameover"));
    kit.show("gameover");
    EXPECT_TRUE(kit.covering());
    EXPECT_FALSE(kit.isAvailable("gameover")); // used up
    kit.mouseDown({10, 10});
    kit.mouseUp({10, 10}); // not the close button
    EXPECT_TRUE(kit.covering());
    clickClose();
    // No tick has run since show(), so this one delivers present, willDismiss and dismiss
    // together, in the order they were raised.
    kit.tick(0);
    EXPECT_FALSE(kit.covering());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"receive gameover", "present gameover",
                                                        "willDismiss gameover", "dismiss gameover"}));
    // No cache() call here: the kit starts the next load itself once the ad is closed.
    run(3.1);
    EXPECT_TRUE(kit.isAvailable("gameover"));
}

TEST_F(SimulatedAdKitTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
    kit.cache("rewarded");
    run(4.1);
    kit.show("rewarded");
    // Two seconds is not the whole video, so escaping now must close it without a reward.
    run(2);
    kit.escape(); // skipped
    kit.tick(0);
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "reward rewarded"), 0);

    run(4.1); // the kit fetched the next video by itself
    listener.calls.clear();
    kit.show("rewarded");
    // Long enough to reach the end of the video. The reward is then reported before the closing
    // callbacks, not after them.
    run(5.1);
    clickClose();
    kit.tick(0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"present rewarded", "reward rewarded",
                                                        "willDismiss rewarded", "dismiss rewarded"}));
}

TEST_F(SimulatedAdKitTest, AutoCloseEndsFullWindowAdsForTheBot) {
    kit.setAutoClose(true);
    kit.cache("gameover");
    run(3.1);
    kit.show("gameover");
    run(2.5);
    EXPECT_FALSE(kit.covering());
}

TEST_F(SimulatedAdKitTest, UnknownPlacementsAndNoListenerAreHarmless) {
    kit.cache("banner2");
    kit.show("banner2");
    EXPECT_FALSE(kit.isAvailable("banner2"));
    EXPECT_EQ(kit.bannerHeightInPixels("banner2"), 0);
    // Without a listener the banner still gets 1.2 s, the time by which the first test sees it
    // loaded, so the kit has to cope with nobody to tell.
    kit.setListener(nullptr);
    kit.cache("home");
    run(1.2);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(SimulatedAdKitTest, CachingTwiceLoadsOnce) {
    kit.cache("home");
    run(0.5);
    kit.cache("home"); // does not restart the load
    run(0.6);
    // This third request comes 1.1 s after the first. The 1.5 s that follow leave room for another
    // load, which would show up as a second "receive home".
    kit.cache("home");
    run(1.5);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"receive home"});
}

} // namespace
} // namespace desktop

/*
 * Checks that the no-fill ad kit answers each request with one failure, delivered from tick(), and
 * that nothing loads, draws or covers the window. The fixture connects the kit to a Recorder that
 * turns callbacks into text, so one vector comparison checks names, order and count together.
 * Tests move the kit's clock by hand with run() and clear the recorder between phases to judge
 * later callbacks alone.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "hosts/desktop/no_fill_ad_kit.h"
#include "hosts/desktop/overlay_painter.h"

namespace desktop {
namespace {

// Writes down every callback, as "callback name".
struct Recorder : platform::AdKitListener {
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onFail;
    void adViewDidReceiveAd(const std::string& n) override { calls.push_back("receive " + n); }
    void adViewDidFailToReceiveAdWithError(const std::string& n, const std::string& why) override {
        calls.push_back("fail " + n + ": " + why);
        if (onFail)
            onFail(n);
    }
    void adViewWillPresentScreen(const std::string& n) override { calls.push_back("present " + n); }
    void adViewWillDismissScreen(const std::string& n) override { calls.push_back("willDismiss " + n); }
    void adViewDidDismissScreen(const std::string& n) override { calls.push_back("dismiss " + n); }
    void adViewWillLeaveApplication(const std::string& n) override { calls.push_back("leave " + n); }
    void reward(const std::string& n, const std::string&, double) override { calls.push_back("reward " + n); }
};

class NoFillAdKitTest : public ::testing::Test {
protected:
    void SetUp() override { kit.setListener(&listener); }
    void run(double seconds) {
        // Steps in frames of 1/60 s, as a game loop would, instead of one big tick. The 0.05 s
        // that callers add to the answer time is three frames of slack for rounding in the summed
        // time.
        for (double t = 0; t < seconds; t += 1.0 / 60.0)
            kit.tick(1.0 / 60.0);
    }
    std::string noFill(const std::string& name) const { return "fail " + name + ": " + NoFillAdKit::kNoFill; }
    NoFillAdKit kit;
    Recorder listener;
};

TEST_F(NoFillAdKitTest, EveryRequestIsAnsweredOnceWithNoFillAndNothingEverLoads) {
    kit.cache("gameover");
    kit.cache("home");
    kit.cache("home"); // asked again while the first is on its way
    kit.tick(0);
    EXPECT_TRUE(listener.calls.empty()) << "a network answers later, never from inside cache()";
    run(NoFillAdKit::kAnswerSeconds + 0.05);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{noFill("gameover"), noFill("home")}));
    for (const char* name : {"home", "gameover", "rewarded"})
        EXPECT_FALSE(kit.isAvailable(name)) << name;
    EXPECT_EQ(kit.bannerHeightInPixels(""), 0);
    EXPECT_EQ(kit.bannerHeightInPixels("home"), 0);

    // Asked again later, it answers again.
    listener.calls.clear();
    kit.cache("home");
    run(NoFillAdKit::kAnswerSeconds + 0.05);
    EXPECT_EQ(listener.calls, std::vector<std::string>{noFill("home")});
}

TEST_F(NoFillAdKitTest, ShowingOrHidingDrawsAndCoversNothing) {
    kit.cache("gameover");
    // Lets the failure for gameover arrive first; once it is cleared, a recorded callback could
    // come only from the show, hide and escape calls below.
    run(1);
    listener.calls.clear();
    std::string shown;
    kit.setShownHook([&](const std::string& n) { shown = n; });
    kit.show("gameover");
    kit.show("home");
    kit.hide("home");
    kit.escape();
    run(1);
    EXPECT_TRUE(listener.calls.empty()) << "nothing presented, nothing dismissed";
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(kit.covering());
    OverlayPainter painter;
    engine::DrawList out;
    kit.draw(painter, out);
    EXPECT_TRUE(out.commands().empty());
}

TEST_F(NoFillAdKitTest, AListenerThatAsksAgainFromItsAnswerIsAnsweredOnALaterTick) {
    int fails = 0;
    listener.onFail = [&](const std::string& n) {
        // Asks again after the first and second failure but not after the third, so one answer per
        // request stops at three.
        if (++fails < 3)
            kit.cache(n);
    };
    kit.cache("rewarded");
    run(NoFillAdKit::kAnswerSeconds + 0.05);
    // Still one: the request made inside the callback waits its own full answer time and is not
    // served in the same tick.
    EXPECT_EQ(fails, 1);
    run(2 * NoFillAdKit::kAnswerSeconds + 0.05);
    EXPECT_EQ(fails, 3);
    run(1);
    EXPECT_EQ(fails, 3);
}

} // namespace
} // namespace desktop

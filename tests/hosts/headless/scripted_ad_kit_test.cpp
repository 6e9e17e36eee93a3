// The scripted ad kit: nothing is there until the script loads it, and a shown placement stays
// shown until the script dismisses it; the traced kit over it writes every call the game makes.
#include <gtest/gtest.h>

#include "hosts/common/scripted_ad_kit.h"
#include "hosts/common/traced_ad_kit.h"
#include "hosts/headless/trace_event.h"

namespace {

// Records callbacks as text, including the failure message and the reward's currency and amount,
// so the tests can check that the script's arguments arrive unchanged.
struct Listener : platform::AdKitListener {
    std::vector<std::string> calls;
    void adViewDidReceiveAd(const std::string& n) override { calls.push_back("receive " + n); }
    void adViewDidFailToReceiveAdWithError(const std::string& n, const std::string& m) override {
        calls.push_back("fail " + n + " " + m);
    }
    void adViewWillPresentScreen(const std::string& n) override { calls.push_back("present " + n); }
    void adViewWillDismissScreen(const std::string& n) override { calls.push_back("willDismiss " + n); }
    void adViewDidDismissScreen(const std::string& n) override { calls.push_back("dismiss " + n); }
    void adViewWillLeaveApplication(const std::string& n) override { calls.push_back("leave " + n); }
    void reward(const std::string& n, const std::string& c, double a) override {
        // The cast drops the decimals that std::to_string would add to a double: 5.0 becomes "5",
        // not "5.000000".
        calls.push_back("reward " + n + " " + c + " " + std::to_string(static_cast<int>(a)));
    }
};

class ScriptedAdKitTest : public ::testing::Test {
protected:
    // The order of these members matters: they are built top to bottom, and traced needs a
    // finished kit to wrap and a trace to write to. They are destroyed in reverse, so traced goes
    // first.
    std::vector<headless::TraceEvent> trace;
    common::ScriptedAdKit kit;
    common::TracedAdKit traced{kit, [this](const common::JsonLine& l) { trace.emplace_back(l.text(0)); }};
    Listener listener;
};

TEST_F(ScriptedAdKitTest, StartsWithNothingAvailableAndNoBanner) {
    EXPECT_FALSE(traced.isAvailable("home"));
    EXPECT_EQ(traced.bannerHeightInPixels(""), 0);
    // Questions are traced as well as commands, one line each, in the order they were asked.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].str("op"), "available");
    EXPECT_EQ(trace[0].str("name"), "home");
    EXPECT_EQ(trace[1].str("op"), "bannerHeight");
}

TEST_F(ScriptedAdKitTest, LoadMakesAPlacementAvailableAndTellsTheListener) {
    kit.load("early"); // no listener yet: nothing to tell, but it is loaded
    kit.setListener(&listener);
    kit.load("home");
    EXPECT_TRUE(kit.isAvailable("early"));
    EXPECT_TRUE(kit.isAvailable("home"));
    EXPECT_FALSE(kit.isAvailable("Home")); // names are exact
    // A failure also takes back a placement that had loaded, besides telling the listener.
    kit.fail("home", "no fill today");
    EXPECT_FALSE(kit.isAvailable("home"));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"receive home", "fail home no fill today"}));
    // A recording says what the recorded kit answered without telling the game anything.
    kit.setAvailable("gameover", true);
    EXPECT_TRUE(kit.isAvailable("gameover"));
    kit.setAvailable("gameover", false);
    EXPECT_FALSE(kit.isAvailable("gameover"));
    // Still the two calls from load and fail: setAvailable changes the answer without a callback.
    EXPECT_EQ(listener.calls.size(), 2u);
}

TEST_F(ScriptedAdKitTest, ShownInterstitialStaysShownUntilDismissed) {
    kit.setListener(&listener);
    kit.load("gameover");
    kit.show("gameover");
    EXPECT_TRUE(kit.shown("gameover"));
    // present and willDismiss only pass callbacks on. The shown state is set by show and cleared
    // by dismiss, as the checks around them prove.
    kit.present("gameover");
    kit.willDismiss("gameover");
    EXPECT_TRUE(kit.shown("gameover"));
    kit.dismiss("gameover");
    EXPECT_FALSE(kit.shown("gameover"));
    // Neither of these placements was loaded or shown: the script may send a reward or leave
    // callback at any point, and the kit does not check.
    kit.reward("rewarded", "coins", 5);
    kit.leave("home");
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"receive gameover", "present gameover", "willDismiss gameover",
                                        "dismiss gameover", "reward rewarded coins 5", "leave home"}));
}

TEST_F(ScriptedAdKitTest, TracesEveryCallTheGameMakes) {
    traced.init();
    traced.setListener(&listener);
    traced.setAnalyticsCollectionEnabled(true);
    traced.cache("gameover");
    // Goes straight to the kit, past the tracing layer, so it adds no entry to the list of
    // operations below. The calls to kit.shown() stay out of it for the same reason.
    kit.setBannerHeight(90);
    EXPECT_EQ(traced.bannerHeightInPixels(""), 90);
    traced.show("home");
    EXPECT_TRUE(kit.shown("home"));
    traced.hide("home");
    std::vector<std::string> ops;
    for (const auto& e : trace)
        ops.push_back(e.str("op").value_or("?"));
    EXPECT_EQ(ops, (std::vector<std::string>{"init", "listener", "collection", "cache", "bannerHeight",
                                             "show", "hide"}));
    EXPECT_EQ(trace[3].str("name"), "gameover");
    // Results are traced too: the entry holds the height that the wrapped kit returned.
    EXPECT_EQ(trace[4].num("value"), 90);
    EXPECT_FALSE(kit.shown("home"));
    // The listener was given to traced, so finding it on the kit shows that calls are forwarded
    // and not just written down.
    EXPECT_TRUE(kit.hasListener());
}

} // namespace

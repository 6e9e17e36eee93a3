// The scripted ad kit: nothing is there until the script loads it, and a shown placement stays
// shown until the script dismisses it; every call the game makes is traced.
#include <gtest/gtest.h>

#include "hosts/headless/scripted_ad_kit.h"
#include "hosts/headless/trace_event.h"

namespace {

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
        calls.push_back("reward " + n + " " + c + " " + std::to_string(static_cast<int>(a)));
    }
};

class ScriptedAdKitTest : public ::testing::Test {
protected:
    std::vector<headless::TraceEvent> trace;
    headless::ScriptedAdKit kit{[this](const common::JsonLine& l) { trace.emplace_back(l.text(0)); }};
    Listener listener;
};

TEST_F(ScriptedAdKitTest, StartsWithNothingAvailableAndNoBanner) {
    EXPECT_FALSE(kit.isAvailable("home"));
    EXPECT_EQ(kit.bannerHeightInPixels(""), 0);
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
    kit.fail("home", "no fill today");
    EXPECT_FALSE(kit.isAvailable("home"));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"receive home", "fail home no fill today"}));
}

TEST_F(ScriptedAdKitTest, ShownInterstitialStaysShownUntilDismissed) {
    kit.setListener(&listener);
    kit.load("gameover");
    kit.show("gameover");
    EXPECT_TRUE(kit.shown("gameover"));
    kit.present("gameover");
    kit.willDismiss("gameover");
    EXPECT_TRUE(kit.shown("gameover"));
    kit.dismiss("gameover");
    EXPECT_FALSE(kit.shown("gameover"));
    kit.reward("rewarded", "coins", 5);
    kit.leave("home");
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"receive gameover", "present gameover", "willDismiss gameover",
                                        "dismiss gameover", "reward rewarded coins 5", "leave home"}));
}

TEST_F(ScriptedAdKitTest, TracesEveryCallTheGameMakes) {
    kit.init();
    kit.setListener(&listener);
    kit.setAnalyticsCollectionEnabled(true);
    kit.cache("gameover");
    kit.setBannerHeight(90);
    EXPECT_EQ(kit.bannerHeightInPixels(""), 90);
    kit.show("home");
    kit.hide("home");
    std::vector<std::string> ops;
    for (const auto& e : trace)
        ops.push_back(e.str("op").value_or("?"));
    EXPECT_EQ(ops, (std::vector<std::string>{"init", "listener", "collection", "cache", "bannerHeight",
                                             "show", "hide"}));
    EXPECT_EQ(trace[3].str("name"), "gameover");
    EXPECT_EQ(trace[4].num("value"), 90);
    EXPECT_FALSE(kit.shown("home"));
}

} // namespace

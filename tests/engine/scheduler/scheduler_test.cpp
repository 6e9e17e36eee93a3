/*
 * Steps a director frame by frame and checks when scheduled calls run, and what becomes of them
 * when they are cancelled or replaced or when their node is removed mid-frame. The tests put calls
 * on nodes, advance time with frames(n), and compare the frame numbers gathered in hits, or plain
 * counters, with the expected ones. Delays become frame numbers at 60 frames a second. Many
 * callbacks capture locals by reference, so those locals must outlive every frame stepped.
 */
#include <gtest/gtest.h>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/engine_fixture.h"
#include "engine/scheduler/scheduler.h"

namespace engine {
namespace {

using fixtures::EngineTest;

class SchedulerTest : public EngineTest {
protected:
    std::uint64_t frameNow() const { return director().frameCount(); }
    std::vector<std::uint64_t> hits;
};

TEST_F(SchedulerTest, OnceRunsInTheFirstFrameAtOrAfterItsTime) {
    struct Case {
        float delay;
        std::uint64_t frame;
    };
    // 0.02 s is 1.2 frames, so the call waits for frame 2, while 0.1 s is 6 frames and must run in
    // frame 6, not 7. A zero delay runs in the next frame stepped. The 200 frames below cover the
    // longest case, 150.
    const Case cases[] = {{0, 1}, {1.0f / 60, 1}, {0.02f, 2}, {0.1f, 6}, {1, 60}, {2.5f, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        restart();
        hits.clear();
        addNode()->scheduleOnce([this] { hits.push_back(frameNow()); }, c.delay, "once");
        frames(200);
        EXPECT_EQ(hits, (std::vector<std::uint64_t>{c.frame}));
    }
}

// With an interval of 1.5 frames, counting afresh from each run would give frames 2, 4, 6; keeping
// the leftover gives 2, 3, 5.
TEST_F(SchedulerTest, RepeatingCallsCarryTheRemainderAndRunAtMostOncePerFrame) {
    Node* node = addNode();
    std::vector<float> dts;
    node->schedule(
        [&](float dt) {
            hits.push_back(frameNow());
            dts.push_back(dt);
        },
        0.025f, "tick");
    frames(12);
    // due at 0.025, 0.05, 0.075, ... : frames 2, 3, 5, 6, 8, 9, 11, 12 (1.5 frames apart)
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{2, 3, 5, 6, 8, 9, 11, 12}));
    // dt is the time since the previous run, not the interval: two frames passed before the first
    // call, one between frames 2 and 3.
    EXPECT_NEAR(dts[0], 2.0f / 60, 1e-6f);
    EXPECT_NEAR(dts[1], 1.0f / 60, 1e-6f);

    // An interval shorter than a frame still runs once a frame.
    hits.clear();
    // Reuses the key, so the 0.025 s call is replaced; with both alive, three frames would give
    // more than three hits.
    node->schedule([&](float) { hits.push_back(frameNow()); }, 0.001f, "tick");
    frames(3);
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameWithTheFrameTime) {
    struct Counter : Node {
        int calls = 0;
        float total = 0;
        void update(float dt) override {
            ++calls;
            total += dt;
        }
    };
    Ref<Counter> counter = makeRef<Counter>();
    scene->addChild(counter);
    counter->scheduleUpdate();
    counter->scheduleUpdate(); // once is enough
    frames(60);
    EXPECT_EQ(counter->calls, 60);
    EXPECT_NEAR(counter->total, 1.0f, 1e-4f);
    counter->unscheduleUpdate();
    frames(5);
    EXPECT_EQ(counter->calls, 60);
}

TEST_F(SchedulerTest, CancellingIsHarmlessAndSchedulingAgainReplaces) {
    Node* node = addNode();
    node->unschedule("never");
    node->unscheduleUpdate();
    int first = 0, second = 0;
    node->scheduleOnce([&] { ++first; }, 0.5f, "k");
    EXPECT_TRUE(node->isScheduled("k"));
    node->scheduleOnce([&] { ++second; }, 0.5f, "k");
    frames(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(node->isScheduled("k"));
    node->unschedule("k"); // already ran
}

TEST_F(SchedulerTest, CallsMayUnscheduleAndScheduleFromInside) {
    Node* node = addNode();
    int a = 0, b = 0, c = 0;
    node->schedule(
        [&](float) {
            ++a;
            // The call under "a" was scheduled first and runs first, so "b" is still waiting for
            // its turn in this frame.
            node->unschedule("b");
            node->unschedule("a");
            node->scheduleOnce([&] { ++c; }, 0, "c");
        },
        0, "a");
    node->schedule([&](float) { ++b; }, 0, "b");
    frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0); // cancelled before its turn in the same frame
    EXPECT_EQ(c, 0); // added during the frame: starts next frame
    frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);
}

TEST_F(SchedulerTest, ANodeRemovedFromItsScheduledCall) {
    Ref<Node> owned = Node::create();
    scene->addChild(owned);
    Node* node = owned.get();
    owned = nullptr; // only the scene holds it now
    int runs = 0;
    node->schedule(
        [&, node](float) {
            ++runs;
            node->removeFromParent(); // destroys the node while its own call runs
        },
        0.1f, "bye");
    // Due in frame 12, after the removal in frame 6: runs would reach 2 if the node's other calls
    // outlived it.
    node->scheduleOnce([&] { ++runs; }, 0.2f, "later");
    frames(20);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(scene->children().empty());
    EXPECT_EQ(director().scheduler().entryCount(), 0u);
}

TEST_F(SchedulerTest, AResetFromInsideACallEndsTheFrameCleanly) {
    Node* node = addNode();
    int later = 0;
    node->schedule([](float) { director().reset(); }, 0, "reset");
    // This call and the action below both add to later, so zero shows that neither ran after the
    // reset.
    node->schedule([&](float) { ++later; }, 0, "after");
    node->runAction(actions::call([&] { ++later; }));
    scene = nullptr;
    frames(3);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(director().scheduler().entryCount(), 0u);
    EXPECT_EQ(director().actionManager().totalCount(), 0u);
}

TEST_F(SchedulerTest, NodesThatAreNotRunningWait) {
    Ref<Node> node = Node::create();
    node->scheduleOnce([this] { hits.push_back(frameNow()); }, 0.5f, "wait");
    frames(100);
    EXPECT_TRUE(hits.empty());
    // The 30-frame wait starts here, giving 100 + 30 = 130; time spent outside the scene does not
    // count towards the delay.
    scene->addChild(node);
    frames(30);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{130}));
}

// Cancelled calls are compacted away later: what stays is found, replaced and run as before.
TEST_F(SchedulerTest, CallsThatStayAreFoundAfterManyAreCancelled) {
    std::vector<Node*> nodes;
    std::vector<int> runs(30, 0);
    for (int i = 0; i < 30; ++i) {
        nodes.push_back(addNode());
        nodes.back()->scheduleOnce([&runs, i] { ++runs[std::size_t(i)]; }, 0.1f, "k");
    }
    // Removes 20 of the 30 nodes. Their raw pointers may dangle afterwards, so the steps below use
    // only multiples of three.
    for (int i = 0; i < 30; ++i) {
        if (i % 3 != 0) {
            nodes[std::size_t(i)]->removeFromParent();
        }
    }
    nodes[3]->scheduleOnce([&runs] { runs[3] += 10; }, 0.1f, "k"); // replaces its pending call
    EXPECT_EQ(director().scheduler().entryCount(), 10u);
    EXPECT_TRUE(nodes[6]->isScheduled("k"));
    frames(10);
    for (int i = 0; i < 30; i += 3) {
        EXPECT_EQ(runs[std::size_t(i)], i == 3 ? 10 : 1) << i;
    }
}

} // namespace
} // namespace engine

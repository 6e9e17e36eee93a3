/*
 * Pins down the exact frame in which timed actions end, on a clock of 60 frames a second. The
 * usual shape is to end an action with mark(), run to the frame before the expected one, see that
 * hits is still empty, then run one more. The expected numbers follow from one rule: a finished
 * step passes its unused time on, so a step ends in the first frame that reaches the running
 * total. The hits vector belongs to the fixture, so loops that call restart() clear it themselves.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/engine_fixture.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/listeners.h"

namespace engine {
namespace {

using fixtures::EngineTest;
namespace act = engine::actions;

class ActionTiming : public EngineTest {
protected:
    // Frame numbers (1-based) at which the callback ran: during a frame the count includes it.
    std::vector<std::uint64_t> hits;
    // The callback asks director() for the count when it fires, not when it is built, so one
    // mark() inside a repeat records a different frame each round.
    Ref<Action> mark() {
        return act::call([this] { hits.push_back(director().frameCount()); });
    }
};

TEST_F(ActionTiming, AThousandChainedStepsDoNotDrift) {
    struct Case {
        float step;
        std::uint64_t lastFrame; // 1,000 steps at 60 frames a second
    };
    // Steps that end between frames only add up when each hands its leftover to the next.
    const Case cases[] = {{0.1f, 6000}, {0.025f, 1500}, {0.07f, 4200}};
    // With 0.07 s a step lasts 4.2 frames, and 1,000 of them make 70 s, or frame 4200. If each
    // step waited for a whole frame it would take 5, and the chain would end at frame 5000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        restart();
        hits.clear();
        std::vector<Ref<Action>> steps;
        for (int i = 0; i < 1000; ++i)
            steps.push_back(act::delay(c.step));
        steps.push_back(mark());
        addNode()->runAction(act::sequence(steps));

        frames(int(c.lastFrame) - 1);
        EXPECT_TRUE(hits.empty());
        frames(1);
        EXPECT_EQ(hits, (std::vector<std::uint64_t>{c.lastFrame}));
        // The macro allows only four units in the last place of a double, so the clock must hold
        // double precision over 6,000 frames.
        EXPECT_DOUBLE_EQ(director().time(), double(c.lastFrame) / 60);
    }
}

TEST_F(ActionTiming, LeftoverTimeCarriesIntoTheNextStep) {
    // 0.025 s steps are 1.5 frames: due at 0.025, 0.05, 0.075 s, so frames 2, 3 and 5.
    Node* node = addNode();
    // Dropping the leftovers would give frames 2, 4 and 6. The second mark is due exactly at frame
    // 3, and 0.025f is stored slightly above 0.025, so that tiny excess must not cost a frame.
    node->runAction(
        act::sequence({act::delay(0.025f), mark(), act::delay(0.025f), mark(), act::delay(0.025f), mark()}));
    frames(10);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{2, 3, 5}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, OneSecondIsSixtyFrames) {
    addNode()->runAction(act::sequence({act::delay(1), mark()}));
    frames(59);
    EXPECT_TRUE(hits.empty());
    frames(1);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{60}));
}

TEST_F(ActionTiming, RepeatRestartsTheInnerActionCarryingTime) {
    Node* node = addNode();
    // Four rounds are due at 0.025, 0.05, 0.075 and 0.1 s, so the last lands on frame 6. Running
    // on to frame 100 shows that no fifth round follows.
    node->runAction(act::repeat(act::sequence({act::delay(0.025f), mark()}), 4));
    frames(100);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{2, 3, 5, 6}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatForeverNeverFinishes) {
    Node* node = addNode();
    node->runAction(act::repeatForever(act::sequence({act::delay(0.5f), mark()})));
    frames(600);
    // Each round is 30 frames, so 600 frames hold exactly 20, the last ending on frame 600 itself.
    EXPECT_EQ(hits.size(), 20u);
    EXPECT_EQ(hits.back(), 600u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);

    // An instant body runs once a frame rather than spinning.
    hits.clear();
    node->stopAllActions();
    node->runAction(act::repeatForever(mark()));
    frames(3);
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(ActionTiming, RoundsFarShorterThanAFrameAreBoundedPerFrame) {
    // A random duration can come out as 1e-9 s: a few rounds a frame, not sixteen million.
    Node* node = addNode();
    int rounds = 0;
    node->runAction(act::repeatForever(
        act::sequence({act::scaleTo(1e-9f, 1.1f), act::scaleTo(1e-9f, 1.0f), act::call([&] { ++rounds; })})));
    frames(3);
    // The lower bound means more than one round a frame on average, so short rounds still carry
    // time; the upper one allows at most 100 a frame.
    EXPECT_GT(rounds, 3);
    EXPECT_LE(rounds, 3 * 100);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(node->scale(), 1.0f);

    // Short rounds of ordinary length keep exact time: 1,000 of 1 ms end on frame 60.
    node->stopAllActions();
    restart();
    // At 1 ms about 17 rounds fit in a frame, so whatever bounds the tiny rounds above must not
    // cut these short, or the mark would come after frame 60.
    addNode()->runAction(act::sequence({act::repeat(act::delay(0.001f), 1000), mark()}));
    frames(59);
    EXPECT_TRUE(hits.empty());
    frames(1);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{60}));
}

TEST_F(ActionTiming, SpawnRunsTogetherAndFinishesWithTheLongest) {
    Node* node = addNode();
    node->runAction(act::sequence(
        {act::spawn({act::moveBy(0.5f, {100, 0}), act::fadeOut(1), act::scaleTo(0.25f, 2)}), mark()}));
    // At 0.5 s the move has just ended, the scale has held its final 2 since frame 15, and the
    // fade is half done: 255 / 2 = 127.5, hence the tolerance of 1 on opacity.
    frames(30);
    EXPECT_NEAR(node->position().x, 100, 1e-3f);
    EXPECT_FLOAT_EQ(node->scale(), 2);
    EXPECT_NEAR(node->opacity(), 128, 1);
    EXPECT_TRUE(hits.empty());
    frames(30);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{60}));
}

TEST_F(ActionTiming, ZeroLengthAndInstantActionsActWhenReached) {
    Node* node = addNode();
    // Everything up to the first mark takes no time and so happens in frame 1, in order: place()
    // overwrites the x that moveBy just changed, leaving (40, 50).
    node->runAction(act::sequence({act::moveBy(0, {5, 0}), act::hide(), act::place({40, 50}), mark(),
                                   act::delay(0.5f), act::show(), mark()}));
    frames(1);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{1}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->position(), (Vec2{40, 50}));
    // The delay began in frame 1 with that frame's unused time.
    frames(29);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{1, 30}));
}

TEST_F(ActionTiming, ActionsWaitUntilTheirNodeRuns) {
    Ref<Node> node = Node::create();
    // The node is in no scene yet, so the action is counted as running but its time stands still.
    // After 60 idle frames it needs its full 30, which puts the mark on frame 90.
    node->runAction(act::sequence({act::moveBy(0.5f, {60, 0}), mark()}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(60);
    EXPECT_EQ(node->position().x, 0);
    EXPECT_TRUE(hits.empty());

    scene->addChild(node);
    frames(15);
    EXPECT_NEAR(node->position().x, 30, 1e-3f);
    frames(15);
    EXPECT_EQ(hits, (std::vector<std::uint64_t>{90}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, AnActionStartedDuringAFrameCountsFromThatFramesTime) {
    // Wherever in frame 10 a one-second delay starts, it ends on frame 70.
    enum class From { Between, Touch, Scheduled, Callback, Update };
    struct Case {
        const char* name;
        From from;
    };
    const Case cases[] = {{"between frames", From::Between},
                          {"touch handler", From::Touch},
                          {"scheduled call", From::Scheduled},
                          {"action callback", From::Callback},
                          {"per-frame update", From::Update}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        hits.clear();
        Node* node = addNode();
        std::uint64_t startedIn = 0;
        // Holds node and startedIn by reference, so the frames that fire it must run within the
        // same pass of the loop.
        auto start = [&] {
            startedIn = director().frameCount();
            node->runAction(act::sequence({act::delay(1), mark()}));
        };
        switch (c.from) {
        case From::Between:
            frames(10); // time() now reads frame 10's
            start();
            break;
        case From::Touch: {
            Ref<TouchListener> l = TouchListener::create();
            l->onBegan = [&](const Touch&) {
                start();
                return true;
            };
            director().eventDispatcher().addListener(l, node);
            frames(9);
            director().queueTouch(TouchPhase::Began, 1, {50, 50});
            break;
        }
        case From::Scheduled:
            node->scheduleOnce(start, 10.0f / 60, "start");
            break;
        case From::Callback:
            node->runAction(act::sequence({act::delay(10.0f / 60), act::call(start)}));
            break;
        case From::Update:
            // An interval of 0 calls this every frame; the test on the count makes it start the
            // action only once.
            node->schedule(
                [&](float) {
                    if (director().frameCount() == 10)
                        start();
                },
                0, "update");
            break;
        }
        // The cases arrive here at different counts, so the rest is computed: 59 frames after
        // Between, 60 after Touch, 69 for the others.
        frames(69 - int(director().frameCount()));
        EXPECT_EQ(startedIn, 10u);
        EXPECT_TRUE(hits.empty());
        frames(1);
        EXPECT_EQ(hits, (std::vector<std::uint64_t>{70}));
    }
}

TEST_F(ActionTiming, StopAllActionsEndsThemWithoutCallbacks) {
    Node* node = addNode();
    node->runAction(act::sequence({act::delay(0.2f), mark()}));
    node->runAction(act::moveBy(1, {100, 0}));
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    // Six frames are 0.1 s, half of the delay, so the mark is still pending when everything is
    // stopped.
    frames(6);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    const float x = node->position().x;
    frames(60);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(node->position().x, x);
}

TEST_F(ActionTiming, StopByTagLeavesTheOthers) {
    Node* node = addNode();
    Ref<Action> tagged = act::moveBy(1, {100, 0});
    tagged->setTag(4);
    node->runAction(tagged);
    node->runAction(act::moveBy(1, {0, 100}));
    frames(30);
    // Both moves are halfway here. The tagged one stays at x = 50 while the other goes on to y =
    // 100, though they act on the same node.
    node->stopActionByTag(4);
    frames(30);
    EXPECT_NEAR(node->position().x, 50, 1e-3f);
    EXPECT_NEAR(node->position().y, 100, 1e-3f);
}

} // namespace
} // namespace engine

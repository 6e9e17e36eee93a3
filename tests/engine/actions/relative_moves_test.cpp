#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/engine_fixture.h"

namespace engine {
namespace {

using fixtures::EngineTest;
namespace act = engine::actions;

class RelativeMoves : public EngineTest {};

void expectAt(const Node* node, Vec2 expected) {
    EXPECT_NEAR(node->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(node->position().y, expected.y, 1e-3f);
}

TEST_F(RelativeMoves, ATitleDropsWhileItBounces) {
    Node* title = addNode({100, 40}, {512, 900});
    title->runAction(act::moveBy(1, {0, -300}));
    title->runAction(act::jumpBy(1, {0, 0}, 40, 2));

    frames(15); // t = 0.25: a quarter of the drop, the top of the first hop
    expectAt(title, {512, 900 - 75 + 40});
    frames(15); // t = 0.5: half the drop, back on the ground between hops
    expectAt(title, {512, 750});
    frames(30);
    expectAt(title, {512, 600});
    EXPECT_EQ(title->numberOfRunningActions(), 0u);
}

TEST_F(RelativeMoves, APositionSetFromOutsideIsKept) {
    Node* node = addNode({10, 10}, {0, 0});
    node->runAction(act::moveBy(1, {100, 0}));
    frames(30);
    expectAt(node, {50, 0});
    node->setPosition(node->position() + Vec2{0, 20}); // e.g. a drag
    frames(30);
    expectAt(node, {100, 20});
}

TEST_F(RelativeMoves, MoveToTakesItsDeltaWhenItStarts) {
    Node* node = addNode({10, 10}, {0, 0});
    node->runAction(act::moveTo(1, {200, 100}));
    node->setPosition(100, 100); // before the first frame: measured from here
    frames(30);
    expectAt(node, {150, 100});
    frames(30);
    expectAt(node, {200, 100});
}

TEST_F(RelativeMoves, JumpFollowsTheHopFormula) {
    struct Case {
        int frame;
        Vec2 expected; // jumpBy(1 s, (120, 60), height 30, 3 hops) from the origin
    };
    // y = h·4·f·(1−f) + dy·t with f = frac(3t)
    const Case cases[] = {{10, {20, 10 + 30 * 4 * 0.5f * 0.5f}},
                          {20, {40, 20}},
                          {25, {50, 25 + 30 * 4 * 0.25f * 0.75f}},
                          {60, {120, 60}}};
    Node* node = addNode();
    node->runAction(act::jumpBy(1, {120, 60}, 30, 3));
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        frames(c.frame - done);
        done = c.frame;
        expectAt(node, c.expected);
    }
}

TEST_F(RelativeMoves, JumpToLandsOnItsTarget) {
    Node* node = addNode({10, 10}, {300, 300});
    node->runAction(act::jumpTo(0.5f, {100, 100}, 80, 1));
    frames(15);
    expectAt(node, {200, 200 + 80});
    frames(15);
    expectAt(node, {100, 100});
}

} // namespace
} // namespace engine

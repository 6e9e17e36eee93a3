// Nodes and actions going away from inside their own callbacks: nothing dangles (run under ASan),
// nothing after the removal runs, nothing runs twice.
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/engine_fixture.h"

namespace engine {
namespace {

using fixtures::EngineTest;
namespace act = engine::actions;

class RemovalInCallbacks : public EngineTest {
protected:
    // A node only the scene holds, so removing it destroys it.
    Node* addOwnedByScene() {
        Ref<Node> node = Node::create();
        scene->addChild(node);
        return node.get();
    }
};

TEST_F(RemovalInCallbacks, NodeRemovesItselfFromItsOwnCallback) {
    Node* node = addOwnedByScene();
    int after = 0;
    node->runAction(act::sequence(
        {act::delay(0.1f), act::call([node] { node->removeFromParent(); }), act::call([&] { ++after; })}));
    node->runAction(act::moveBy(1, {10, 0})); // a second action of the dying node
    frames(30);
    EXPECT_TRUE(scene->children().empty());
    EXPECT_EQ(after, 0);
    EXPECT_EQ(director().actionManager().totalCount(), 0u);
}

TEST_F(RemovalInCallbacks, RemoveSelfEndsTheNode) {
    Node* node = addOwnedByScene();
    int after = 0;
    node->runAction(act::sequence({act::delay(0.2f), act::removeSelf(), act::call([&] { ++after; })}));
    frames(11);
    EXPECT_EQ(scene->children().size(), 1u);
    frames(1);
    EXPECT_TRUE(scene->children().empty());
    frames(5);
    EXPECT_EQ(after, 0);
}

TEST_F(RemovalInCallbacks, ACallbackRemovesAnotherNodeWhoseActionsComeLater) {
    Node* first = addOwnedByScene();
    Node* second = addOwnedByScene();
    int secondSteps = 0;
    first->runAction(act::call([second] { second->removeFromParent(); }));
    second->runAction(act::repeatForever(act::call([&] { ++secondSteps; })));
    frames(3);
    EXPECT_EQ(secondSteps, 0);
    EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(RemovalInCallbacks, StoppingAllActionsFromACallback) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(act::repeatForever(act::sequence({act::delay(0.1f), act::call([&, node] {
                                                          ++calls;
                                                          node->stopAllActions();
                                                      })})));
    node->runAction(act::moveBy(1, {60, 0}));
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_NEAR(node->position().x, 5, 1e-3f); // stopped before its sixth step
}

TEST_F(RemovalInCallbacks, ReplacingTheSceneFromACallbackHappensAtTheEndOfTheFrame) {
    Node* node = addOwnedByScene();
    Ref<Scene> next = Scene::create();
    Scene* seenInCallback = nullptr;
    int laterSteps = 0;
    node->runAction(act::sequence({act::call([&] {
                                       director().replaceScene(next);
                                       seenInCallback = director().runningScene();
                                   }),
                                   act::call([&] { ++laterSteps; })}));
    frames(1);
    EXPECT_EQ(seenInCallback, scene.get());
    EXPECT_EQ(laterSteps, 1);
    EXPECT_EQ(director().runningScene(), next.get());
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(director().actionManager().totalCount(), 0u);
}

// Removals are recorded first and the list compacted later: the nodes that stay, in between and
// after, keep exactly their own actions, and stopping them still works.
TEST_F(RemovalInCallbacks, NodesThatStayKeepTheirActionsThroughMassRemoval) {
    std::vector<Ref<Node>> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(Ref<Node>(addNode()));
        nodes.back()->runAction(act::moveBy(10, {100, 0}));
        nodes.back()->runAction(act::repeatForever(act::rotateBy(1, 90)));
    }
    frames(2);
    for (int i = 0; i < 40; ++i) {
        if (i % 4 != 0) {
            nodes[std::size_t(i)]->removeFromParent();
        }
    }
    nodes[8]->runAction(act::fadeTo(1, 0)); // added after the removals, before any compaction
    EXPECT_EQ(director().actionManager().totalCount(), 10u * 2 + 1);
    for (int i = 0; i < 40; i += 4) {
        EXPECT_EQ(nodes[std::size_t(i)]->numberOfRunningActions(), i == 8 ? 3u : 2u) << i;
    }
    const float before = nodes[4]->position().x;
    frames(2);
    EXPECT_GT(nodes[4]->position().x, before); // still moving
    nodes[4]->stopAllActions();
    nodes[8]->stopAllActions();
    EXPECT_EQ(nodes[4]->numberOfRunningActions(), 0u);
    EXPECT_EQ(nodes[0]->numberOfRunningActions(), 2u);
    EXPECT_EQ(director().actionManager().totalCount(), 8u * 2);
}

} // namespace
} // namespace engine

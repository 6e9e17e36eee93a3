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

} // namespace
} // namespace engine

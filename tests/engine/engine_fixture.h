#pragma once
// A fresh director with one running scene; frames run at the default 1/60 s.
#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/node/scene.h"

namespace engine::fixtures {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override {
        director().reset();
        scene = nullptr;
    }

    static Director& director() { return Director::instance(); }
    // A reset director running a new empty scene (also between the cases of one test).
    void restart() {
        director().reset();
        scene = Scene::create();
        director().runWithScene(scene);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().mainLoop();
    }
    // A plain node of the given size, added to the running scene.
    Node* addNode(Size size = {100, 100}, Vec2 position = {}) {
        Ref<Node> node = Node::create();
        node->setContentSize(size);
        node->setPosition(position);
        scene->addChild(node);
        return node.get();
    }

    Ref<Scene> scene;
};

} // namespace engine::fixtures

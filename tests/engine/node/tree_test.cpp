/*
 * Checks the node tree: child order, drawing order, lookups, reference counts and what happens
 * when nodes enter or leave a running scene. The NodeTree tests work on loose nodes and mostly
 * compare orders as strings of names. The NodeLifeCycle tests use the engine fixture, since
 * running state, actions, schedules and touch listeners depend on a live scene and on frames being
 * stepped. Reference counts are compared exactly, so an extra Ref held in a test changes the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/engine_fixture.h"
#include "engine/events/listeners.h"
#include "engine/node/drawing_order.h"
#include "engine/node/sprite.h"

namespace engine {
namespace {

using fixtures::EngineTest;

// Sits in an unnamed namespace inside engine, which gives className() qualifiers to strip.
class Wheel : public Node {};

Ref<Node> named(const char* name) {
    Ref<Node> n = Node::create();
    n->setName(name);
    return n;
}

// Joins the names with single spaces, so one string comparison covers both the members and their
// order.
std::string names(const std::vector<Node*>& nodes) {
    std::string out;
    for (const Node* n : nodes)
        out += (out.empty() ? "" : " ") + n->name();
    return out;
}

TEST(NodeTree, ChildrenSortByLocalZThenArrival) {
    Ref<Node> root = named("root");
    root->addChild(named("a"));
    root->addChild(named("b"), -1);
    root->addChild(named("c"));
    root->addChild(named("d"), 1);
    root->addChild(named("e"), -1);
    // Local z -1 comes first with b and e in order of arrival, then a and c at 0, then d at 1.
    EXPECT_EQ(names(root->children()), "b e a c d");

    // Re-ordering moves a child behind its new equals.
    root->childByName("a")->setLocalZOrder(-1);
    // The string is unchanged, but a now belongs to the -1 group, behind b and e. The next step
    // proves it: once b goes to 0, a stays in front of c.
    EXPECT_EQ(names(root->children()), "b e a c d");
    root->childByName("b")->setLocalZOrder(0);
    EXPECT_EQ(names(root->children()), "e a c b d");
}

TEST(NodeTree, DrawingOrderPutsNegativeChildrenUnderTheParentAndLiftsGlobalZ) {
    Ref<Node> root = named("root");
    Ref<Node> back = named("back");
    Ref<Node> front = named("front");
    root->addChild(front, 1);
    root->addChild(back, -1);
    back->addChild(named("backChild"));
    Ref<Node> under = named("under");
    back->addChild(under, -5);
    Ref<Node> top = named("top");
    top->setGlobalZOrder(3);
    Ref<Node> higher = named("higher");
    higher->setGlobalZOrder(7);
    Ref<Node> below = named("below");
    below->setGlobalZOrder(-2);
    root->addChild(higher);
    root->addChild(top);
    front->addChild(below);

    // Global z is compared first, so below (-2) leads although its parent is front, and top (3)
    // and higher (7) come last. The rest share global z 0 and follow the tree: the negative
    // children of a node, the node itself, then its other children.
    EXPECT_EQ(names(drawingOrder(root)), "below under back backChild root front top higher");

    // Hidden subtrees are not drawn, but still count for touches.
    back->setVisible(false);
    EXPECT_EQ(names(drawingOrder(root)), "below root front top higher");
    // The second argument keeps hidden nodes in the list, in the places they would have if
    // visible.
    EXPECT_EQ(names(drawingOrder(root, true)), "below under back backChild root front top higher");
}

TEST(NodeTree, ParentHoldsOneReference) {
    Ref<Node> parent = Node::create();
    Ref<Node> child = Node::create();
    EXPECT_EQ(child->referenceCount(), 1);
    parent->addChild(child);
    // One count is the local Ref, the other the parent's.
    EXPECT_EQ(child->referenceCount(), 2);
    EXPECT_EQ(child->parent(), parent.get());

    // A child already placed elsewhere is not stolen.
    Ref<Node> other = Node::create();
    other->addChild(child);
    // The second addChild is refused outright: neither the parent pointer nor the other node's
    // list changes.
    EXPECT_EQ(child->parent(), parent.get());
    EXPECT_TRUE(other->children().empty());

    child->removeFromParent();
    EXPECT_EQ(child->referenceCount(), 1);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(parent->children().empty());
}

TEST(NodeTree, ClassNameIsTheDynamicClassWithoutNamespaces) {
    // Held as a Ref<Node> on purpose, so the name has to come from the object's run-time type and
    // not from the declared one.
    Ref<Node> wheel = makeRef<Wheel>();
    EXPECT_EQ(wheel->className(), "Wheel");
    EXPECT_EQ(Node::create()->className(), "Node");
    EXPECT_EQ(Sprite::create()->className(), "Sprite");
}

TEST(NodeTree, LookupByTagAndName) {
    Ref<Node> root = Node::create();
    Ref<Node> a = named("a");
    // The arguments after the child are the local z order, 0, and the tag, 7.
    root->addChild(a, 0, 7);
    EXPECT_EQ(root->childByTag(7), a.get());
    EXPECT_EQ(root->childByTag(8), nullptr);
    EXPECT_EQ(root->childByName("a"), a.get());
    EXPECT_EQ(root->childByName("zz"), nullptr);
}

// Removals leave gaps that are closed later; whatever the pattern, the rest keep their order and
// their lookups, and a child put back goes behind its equals.
TEST(NodeTree, RemovalsKeepTheOthersInOrder) {
    struct Case {
        const char* what;
        // Names in the order they are removed, which decides where the gaps appear.
        std::vector<const char*> removed;
        const char* expected;
    };
    const Case cases[] = {
        {"oldest first", {"a", "b", "c", "d", "e", "f", "g"}, "h i j"},
        {"newest first", {"j", "i", "h", "g"}, "a b c d e f"},
        {"every other", {"b", "d", "f", "h", "j"}, "a c e g i"},
        {"all", {"e", "a", "j", "b", "i", "c", "h", "d", "g", "f"}, ""},
        {"one", {"e"}, "a b c d f g h i j"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Node> root = Node::create();
        std::vector<Ref<Node>> kids;
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
            kids.push_back(named(name));
            // The size is read after the push, so the tags run from 1 to 10 and differ for each
            // child.
            root->addChild(kids.back(), 0, kids.size());
        }
        for (const char* name : c.removed) {
            root->childByName(name)->removeFromParent();
            // Asked straight after the removal, while a gap may still be open: a lookup must not
            // find the child that left.
            EXPECT_EQ(root->childByName(name), nullptr);
        }
        EXPECT_EQ(names(root->children()), c.expected);
        // kids keeps the removed nodes alive, so both groups can be checked: those still in the
        // tree are found by tag, and those taken out are down to the one reference held here.
        for (const Ref<Node>& kid : kids) {
            if (kid->parent()) {
                EXPECT_EQ(root->childByTag(kid->tag()), kid.get());
            } else {
                EXPECT_EQ(kid->referenceCount(), 1);
            }
        }
    }

    // Gaps, a z change and a child put back, all before the list is read again.
    Ref<Node> root = Node::create();
    Ref<Node> a = named("a");
    Ref<Node> b = named("b");
    Ref<Node> c = named("c");
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    a->removeFromParent();
    c->setLocalZOrder(-1);
    root->addChild(a);
    root->addChild(named("d"), -1);
    // At z -1, c was there before d arrived. At 0, a was put back after b, so it no longer comes
    // first.
    EXPECT_EQ(names(root->children()), "c d b a");
    b->removeFromParent();
    c->removeFromParent();
    EXPECT_EQ(names(root->children()), "d a");
}

class NodeLifeCycle : public EngineTest {};

// A node whose leaving takes a sibling with it, as a tool does with its hint arrow.
class TakesAlong : public Node {
public:
    // A plain pointer that does not own its node; the test holds a Ref to the arrow for as long as
    // the pointer may be used.
    Node* along = nullptr;
    void onExit() override {
        if (along) {
            // Runs in the middle of the parent's removal of this node, so the parent's child list
            // changes under the removal in progress.
            along->removeFromParent();
        }
        Node::onExit();
    }
};

TEST_F(NodeLifeCycle, ALeavingChildMayTakeASiblingAlong) {
    Ref<TakesAlong> tool = makeRef<TakesAlong>();
    Ref<Node> arrow = named("arrow");
    Ref<Node> other = named("other");
    tool->setName("tool");
    // The arrow goes in before the tool, so taking it out disturbs the list ahead of the child
    // being removed.
    scene->addChild(arrow);
    scene->addChild(tool);
    scene->addChild(other);
    tool->along = arrow.get();

    tool->removeFromParent();
    EXPECT_EQ(tool->parent(), nullptr);
    EXPECT_EQ(arrow->parent(), nullptr);
    EXPECT_FALSE(arrow->isRunning());
    EXPECT_EQ(names(scene->children()), "other");
    frames(2);
    // After two more frames the local Refs must be the sole owners left, with nothing in the
    // engine still holding on to either node.
    EXPECT_EQ(arrow->referenceCount(), 1);
    EXPECT_EQ(tool->referenceCount(), 1);
}

TEST_F(NodeLifeCycle, RunningFollowsTheRunningScene) {
    Ref<Node> parent = Node::create();
    Ref<Node> child = Node::create();
    parent->addChild(child);
    // Having a parent is not enough to run; the chain has to reach the running scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeLifeCycle, RemovalStopsActionsSchedulesAndListenersOfTheSubtree) {
    Ref<Node> parent = Node::create();
    Ref<Node> child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);

    // One counter is shared by an action, a schedule and a touch listener, so a single comparison
    // at the end shows whether any of the three still fires.
    int calls = 0;
    child->runAction(
        actions::repeatForever(actions::sequence({actions::delay(0.1f), actions::call([&] { ++calls; })})));
    child->schedule([&](float) { ++calls; }, 0, "tick");
    auto listener = TouchListener::create();
    listener->onBegan = [&](const Touch&) {
        ++calls;
        return true;
    };
    director().eventDispatcher().addListener(listener, child.get());
    frames(10);
    // Without this check a setup that never fired would pass the final comparison for the wrong
    // reason.
    ASSERT_GT(calls, 0);
    ASSERT_EQ(director().eventDispatcher().touchListenerCount(), 1u);

    parent->removeFromParent();
    // Read after the removal, so the final check covers just what happens from here on.
    const int before = calls;
    // The child's own links must be gone although it was the parent that was removed.
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(director().eventDispatcher().touchListenerCount(), 0u);

    // Even back in the scene nothing old comes alive again.
    scene->addChild(parent);
    director().eventDispatcher().touchBegan(1, {0, 0});
    frames(30);
    EXPECT_EQ(calls, before);
}

TEST_F(NodeLifeCycle, ReplacingTheSceneReleasesItsNodes) {
    Ref<Node> kept = Node::create();
    scene->addChild(kept);
    // Five seconds outlast the single frame run below, so the action is still under way when the
    // scene is replaced.
    kept->runAction(actions::moveBy(5, {100, 0}));
    // The two are the local Ref and the scene; a running action does not add a reference to its
    // node.
    EXPECT_EQ(kept->referenceCount(), 2);

    director().replaceScene(Scene::create());
    frames(1);
    // The fixture's Ref still keeps the old scene alive here, so a new scene cannot reuse its
    // address and spoil the comparison.
    Scene* old = scene.get();
    EXPECT_NE(director().runningScene(), old);
    EXPECT_FALSE(kept->isRunning());
    EXPECT_EQ(kept->numberOfRunningActions(), 0u);
    scene = nullptr; // our reference was the old scene's last one
    EXPECT_EQ(kept->referenceCount(), 1);
    // The child outlives its parent, so the dying scene has to clear this pointer or it would
    // dangle.
    EXPECT_EQ(kept->parent(), nullptr);
}

} // namespace
} // namespace engine

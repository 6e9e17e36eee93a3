/*
 * Checks who hears a touch or a key, and in which order. Named listeners write what they hear into
 * one string; a test sends events straight to the dispatcher, with no frame between, and compares
 * the string. A touch is a stream: the answer to onBegan decides whether a listener hears the
 * moves and the end of that finger. Later tests change the tree, the switches and the listeners in
 * the middle of such streams.
 */
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/events/event_dispatcher.h"

namespace engine {
namespace {

using fixtures::EngineTest;

// Listeners that write what they hear into one log, e.g. "began:top moved:top ended:top".
class TouchDispatch : public EngineTest {
protected:
    EventDispatcher& events() { return director().eventDispatcher(); }

    // Builds a listener that is not yet registered. The value of claims is what its onBegan
    // returns, and with it whether it follows the finger. The name is captured by copy, as the
    // handlers run long after this call.
    Ref<TouchListener> listen(const std::string& name, bool claims, bool swallows = false) {
        Ref<TouchListener> l = TouchListener::create();
        l->setSwallowTouches(swallows);
        l->onBegan = [this, name, claims](const Touch& t) {
            say("began:" + name + "#" + std::to_string(t.id));
            return claims;
        };
        l->onMoved = [this, name](const Touch& t) { say("moved:" + name + "#" + std::to_string(t.id)); };
        l->onEnded = [this, name](const Touch& t) { say("ended:" + name + "#" + std::to_string(t.id)); };
        l->onCancelled = [this, name](const Touch& t) {
            say("cancelled:" + name + "#" + std::to_string(t.id));
        };
        return l;
    }
    // Registers by node, so the place in the order follows the drawing order. Tests that want a
    // fixed priority pass the listener to addListener() with a number instead.
    Ref<TouchListener> listenOn(Node* node, const std::string& name, bool claims, bool swallows = false) {
        Ref<TouchListener> l = listen(name, claims, swallows);
        events().addListener(l, node);
        return l;
    }
    void say(const std::string& s) { heard += (heard.empty() ? "" : " ") + s; }
    // Empties the log while reading it, so each check sees only what was said since the last one.
    std::string take() { return std::exchange(heard, {}); }

    std::string heard;
};

TEST_F(TouchDispatch, TheNodeDrawnOnTopHearsFirst) {
    Node* back = addNode();
    Node* front = addNode();
    Ref<Node> child = Node::create();
    back->addChild(child);
    Ref<Node> under = Node::create();
    front->addChild(under, -1);
    Node* lifted = addNode();
    lifted->setGlobalZOrder(1);
    lifted->setLocalZOrder(-10);

    listenOn(back, "back", false);
    listenOn(front, "front", false);
    listenOn(child, "child", false);
    listenOn(under, "under", false);
    listenOn(lifted, "lifted", false);
    listenOn(scene.get(), "scene", false);
    events().addListener(listen("fixedLate", false), 5);
    events().addListener(listen("fixedEarly", false), -5);
    events().addListener(listen("fixedFirst", false), -9);

    events().touchBegan(1, {10, 10});
    // Negative priorities come before the nodes, lowest first, and positive ones after them. Nodes
    // hear in reverse drawing order: lifted leads because global order 1 outranks its local -10,
    // under is drawn behind its parent front and hears after it, and child hears before its parent
    // back.
    EXPECT_EQ(take(), "began:fixedFirst#1 began:fixedEarly#1 began:lifted#1 began:front#1 began:under#1 "
                      "began:child#1 began:back#1 began:scene#1 began:fixedLate#1");
}

TEST_F(TouchDispatch, OrderFollowsChangesBetweenTouches) {
    Node* a = addNode();
    Node* b = addNode();
    listenOn(a, "a", false);
    listenOn(b, "b", false);
    auto touch = [&] {
        // Each call is a new finger, so no touch counts as an old one pressed again.
        static int id = 0;
        events().touchBegan(++id, {});
        std::string said = take();
        // Takes out the finger's number, as in "began:b#1", so that results of different calls can
        // be compared. It works because no listener name here has a digit. The cast is needed
        // since isdigit() is undefined for negative values.
        std::erase_if(said,
                      [](char ch) { return ch == '#' || std::isdigit(static_cast<unsigned char>(ch)); });
        return said;
    };
    EXPECT_EQ(touch(), "began:b began:a");
    a->setLocalZOrder(1);
    EXPECT_EQ(touch(), "began:a began:b");
    // Global order outranks local order, so b passes a although a has the higher local one.
    b->setGlobalZOrder(1);
    EXPECT_EQ(touch(), "began:b began:a");

    Ref<Node> c = Node::create();
    // This listener lacks two things, a node in the scene and being enabled. Each is supplied in
    // turn, and it hears only when both are there, then before a, its node's parent.
    auto lc = listenOn(c, "c", false);
    lc->setEnabled(false);
    EXPECT_EQ(touch(), "began:b began:a");
    a->addChild(c);
    EXPECT_EQ(touch(), "began:b began:a");
    lc->setEnabled(true);
    EXPECT_EQ(touch(), "began:b began:c began:a");
    // The local reference keeps the node alive, so it is leaving the tree that silences the
    // listener.
    c->removeFromParent();
    EXPECT_EQ(touch(), "began:b began:a");
}

TEST_F(TouchDispatch, ClaimingAndSwallowing) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    listenOn(a, "a", true);
    auto lb = listenOn(b, "b", true);
    listenOn(c, "c", false);

    events().touchBegan(1, {});
    events().touchMoved(1, {5, 5});
    events().touchEnded(1, {5, 5});
    // c did not claim, so it hears the beginning and nothing more. Both b and a claimed and follow
    // the finger together, as neither swallows.
    EXPECT_EQ(take(), "began:c#1 began:b#1 began:a#1 moved:b#1 moved:a#1 ended:b#1 ended:a#1");

    // Now b claims and swallows, so a, which is below it, hears nothing. c is above b and has
    // heard the beginning already.
    lb->setSwallowTouches(true);
    events().touchBegan(2, {});
    events().touchCancelled(2, {});
    EXPECT_EQ(take(), "began:c#2 began:b#2 cancelled:b#2");

    // After it ended the stream is gone: a stray move reaches no one.
    events().touchMoved(2, {});
    EXPECT_EQ(take(), "");
}

TEST_F(TouchDispatch, EachFingerIsItsOwnStream) {
    Node* left = addNode();
    Node* right = addNode();
    auto l = listenOn(left, "left", false);
    auto r = listenOn(right, "right", false, true);
    // right claims finger 1 only, left claims finger 2 only
    r->onBegan = [this](const Touch& t) {
        say("began:right#" + std::to_string(t.id));
        return t.id == 1;
    };
    l->onBegan = [this](const Touch& t) {
        say("began:left#" + std::to_string(t.id));
        return t.id == 2;
    };

    events().touchBegan(1, {1, 1});
    events().touchBegan(2, {2, 2});
    // Moves and ends are sent in another order than the beginnings, so a dispatcher that followed
    // only the latest finger would fail.
    events().touchMoved(2, {3, 3});
    events().touchMoved(1, {4, 4});
    events().touchEnded(1, {4, 4});
    events().touchEnded(2, {3, 3});
    EXPECT_EQ(
        take(),
        "began:right#1 began:right#2 began:left#2 moved:left#2 moved:right#1 ended:right#1 ended:left#2");
}

TEST_F(TouchDispatch, AFingerDownAgainWithoutLiftingCancelsItsOldStream) {
    Node* n = addNode();
    listenOn(n, "n", true);
    events().touchBegan(1, {});
    // The first stream gets a cancel before the new one starts, so a listener is never left with a
    // touch that has no end.
    events().touchBegan(1, {});
    events().touchEnded(1, {});
    EXPECT_EQ(take(), "began:n#1 cancelled:n#1 began:n#1 ended:n#1");
}

TEST_F(TouchDispatch, TouchCarriesStartAndPreviousLocations) {
    Node* n = addNode();
    auto l = listenOn(n, "n", true);
    Touch last;
    // The touch is copied, so it can be read after the dispatch is over.
    l->onMoved = [&](const Touch& t) { last = t; };
    l->onEnded = [&](const Touch& t) { last = t; };
    events().touchBegan(3, {1, 2});
    events().touchMoved(3, {5, 6});
    events().touchMoved(3, {7, 8});
    EXPECT_EQ(last.location, (Vec2{7, 8}));
    // The previous location is that of the move before, (5, 6), while the start stays at (1, 2)
    // through all moves.
    EXPECT_EQ(last.previousLocation, (Vec2{5, 6}));
    EXPECT_EQ(last.startLocation, (Vec2{1, 2}));
    events().touchEnded(3, {9, 9});
    EXPECT_EQ(last.location, (Vec2{9, 9}));
    EXPECT_EQ(last.id, 3);
}

TEST_F(TouchDispatch, AListenerSwitchedOffKeepsItsClaimedTouch) {
    Node* n = addNode();
    auto l = listenOn(n, "n", true);
    events().touchBegan(1, {});
    // Switching off only stops new touches. Finger 1 was claimed before and is still followed,
    // while finger 2 begins during the pause and stays unheard, even its end after the listener is
    // on again.
    l->setEnabled(false);
    events().touchMoved(1, {});
    events().touchBegan(2, {}); // off: hears no new touch either
    l->setEnabled(true);
    events().touchMoved(1, {});
    events().touchEnded(1, {});
    events().touchEnded(2, {});
    EXPECT_EQ(take(), "began:n#1 moved:n#1 ended:n#1");
}

TEST_F(TouchDispatch, TheGlobalSwitchStopsEverything) {
    Node* n = addNode();
    listenOn(n, "n", true);
    events().touchBegan(1, {});
    // Unlike the switch of one listener, this one ends the streams that are open. The listener
    // gets no cancel for them, so it hears nothing between the first beginning and the one of
    // finger 3.
    events().setEnabled(false);
    events().touchMoved(1, {});
    events().touchEnded(1, {});
    events().touchBegan(2, {});
    events().keyPressed(KeyCode::Back);
    EXPECT_EQ(take(), "began:n#1");
    events().setEnabled(true);
    events().touchMoved(1, {}); // that stream ended while off
    events().touchBegan(3, {});
    EXPECT_EQ(take(), "began:n#3");
}

TEST_F(TouchDispatch, ListenersOfNodesNotRunningHearNothing) {
    Ref<Node> loose = Node::create();
    listenOn(loose, "loose", true);
    Node* hidden = addNode();
    hidden->setVisible(false); // hidden but in the scene: still hears, like a touch catcher
    listenOn(hidden, "hidden", true);
    events().touchBegan(1, {});
    EXPECT_EQ(take(), "began:hidden#1");
    // The listener was registered while its node was outside the scene and needs no second
    // registration. The node is now the last child, drawn on top, and so hears first.
    scene->addChild(loose);
    events().touchBegan(2, {});
    EXPECT_EQ(take(), "began:loose#2 began:hidden#2");
}

TEST_F(TouchDispatch, RemovalDuringDispatchIsSafe) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    listenOn(a, "a", true);
    // This reference keeps the listener alive after its removal, as the handler of c uses the
    // pointer again on the second touch. Removing it twice changes nothing.
    Ref<TouchListener> lb = listen("b", true);
    events().addListener(lb, b);
    auto lc = listenOn(c, "c", true);
    // c, heard first, takes b's listener away and then b's node, then a removes c's node from the tree
    lc->onBegan = [&](const Touch&) {
        say("began:c");
        // b would be next in this very dispatch, yet it hears nothing.
        events().removeListener(lb.get());
        return true;
    };
    events().touchBegan(1, {});
    EXPECT_EQ(take(), "began:c began:a#1");

    Ref<Node> owned = Node::create();
    scene->addChild(owned);
    Node* self = owned.get();
    // Leaves the scene as the owner of the node, so that removing it from its parent destroys it.
    // The bare pointer must not be used after that.
    owned = nullptr;
    // Holding the listener here keeps its handler alive while the handler runs, even though the
    // node it belongs to disappears.
    auto ls = listenOn(self, "self", true, false);
    ls->onBegan = [&, self](const Touch&) {
        say("began:self");
        self->removeFromParent(); // destroys the node inside its own handler
        return true;
    };
    events().touchBegan(2, {});
    events().touchMoved(2, {});
    events().touchEnded(2, {});
    // The claim of self counts for nothing once its node is gone: moves and the end go to c and a
    // only.
    EXPECT_EQ(take(), "began:self began:c began:a#2 moved:c#2 moved:a#2 ended:c#2 ended:a#2");
    EXPECT_EQ(scene->children().size(), 3u);
}

TEST_F(TouchDispatch, KeyboardListenersHearPressAndReleaseInPriorityOrder) {
    Node* back = addNode();
    Node* front = addNode();
    std::string log;
    auto make = [&](const std::string& name) {
        Ref<KeyboardListener> k = KeyboardListener::create();
        // Key handlers return nothing, so there is no claiming: each enabled listener hears both
        // press and release, in the same order as for touches.
        k->onPressed = [&, name](KeyCode key) {
            log += "down:" + name + (key == KeyCode::Back ? "(back) " : " ");
        };
        k->onReleased = [&, name](KeyCode) { log += "up:" + name + " "; };
        return k;
    };
    events().addListener(make("back"), back);
    events().addListener(make("front"), front);
    auto off = make("off");
    off->setEnabled(false);
    events().addListener(off, front);
    events().addListener(make("fixed"), -1);
    events().keyPressed(KeyCode::Back);
    events().keyReleased(KeyCode::Back);
    // The fixed priority -1 comes before the nodes, then front before back; the listener switched
    // off is missing from both rounds.
    EXPECT_EQ(log, "down:fixed(back) down:front(back) down:back(back) up:fixed up:front up:back ");
}

// Removed listeners are compacted away later: the ones that stay hear in the same order, a
// removed one can be added again, and none is registered twice.
TEST_F(TouchDispatch, ListenersThatStayHearAfterManyAreRemoved) {
    std::vector<Node*> nodes;
    std::vector<Ref<TouchListener>> listeners;
    for (int i = 0; i < 12; ++i) {
        nodes.push_back(addNode({100, 100}));
        listeners.push_back(listenOn(nodes.back(), std::to_string(i), false));
    }
    // Keeps 0, 4 and 8 and removes the other nine.
    for (int i = 0; i < 12; ++i) {
        if (i % 4 != 0) {
            events().removeListener(listeners[std::size_t(i)].get());
        }
    }
    // With 5 added again the registered ones are 0, 4, 5 and 8. Adding 4 once more does not make a
    // second entry.
    events().addListener(listeners[5], nodes[5]); // back again
    events().addListener(listeners[4], nodes[4]); // already there
    // Takes the listener of 8 out of the count as well, which leaves three. The scene owned this
    // node, so its pointer must not be used any more.
    nodes[8]->removeFromParent();
    EXPECT_EQ(events().touchListenerCount(), 3u);
    events().touchBegan(0, {50, 50});
    // Later children are drawn on top, so 5 hears before 4 and 0. Its late return does not change
    // that, as the order comes from the nodes and not from the time of adding.
    EXPECT_EQ(take(), "began:5#0 began:4#0 began:0#0");
}

} // namespace
} // namespace engine

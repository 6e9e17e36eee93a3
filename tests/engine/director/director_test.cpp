/*
 * Drives the director one mainLoop at a time and checks what a frame does and in which order:
 * touches, scheduled calls, updates, actions, then the scene swap. Other tests cover the mapping
 * from window to design points, stopping and resetting, and the order of the draw list. The
 * director is a single shared instance, so observers and renderers that live inside a test are
 * detached in TearDown before the base class resets it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/engine_fixture.h"
#include "engine/node/layer.h"
#include "engine/node/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_renderer.h"

namespace engine {
namespace {

using fixtures::EngineTest;
namespace act = engine::actions;

// Writes down what the director reports. The scene pointers are not owned, so they serve for
// comparing addresses and not for use after a scene may have gone.
struct RecordingObserver : DirectorObserver {
    std::vector<std::string> ops;
    std::vector<Scene*> scenes;
    void directorOp(const std::string& op) override { ops.push_back(op); }
    void sceneChanged(Scene* s) override { scenes.push_back(s); }
};

struct CountingRenderer : FrameRenderer {
    int frames = 0;
    std::size_t commands = 0;
    void drawFrame(const DrawList& frame, Size) override {
        ++frames;
        // Holds the count of the latest frame, while frames adds up.
        commands = frame.commands().size();
    }
};

class DirectorTest : public EngineTest {
protected:
    // Observers and renderers are locals of the test body and are already destroyed here. They are
    // detached before the base class calls reset, so that the reset cannot reach them.
    void TearDown() override {
        director().setObserver(nullptr);
        director().setRenderer(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(DirectorTest, OneFrameRunsInputSchedulesUpdatesActionsThenTheSceneSwap) {
    std::string order;
    struct Ticker : Node {
        std::string* order = nullptr;
        void update(float) override { *order += "update "; }
    };
    Ref<Ticker> ticker = makeRef<Ticker>();
    ticker->order = &order;
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    ticker->schedule([&](float) { order += "schedule "; }, 0, "s");
    // The replacement is asked for in the middle of the action step but takes effect after it, so
    // the running frame finishes on the old scene.
    ticker->runAction(act::call([&] {
        order += "action ";
        director().replaceScene(Scene::create());
    }));
    auto listener = TouchListener::create();
    listener->onBegan = [&](const Touch&) {
        order += "touch ";
        return false;
    };
    director().eventDispatcher().addListener(listener, ticker.get());
    RecordingObserver observer;
    // Set after the fixture has started its own scene, so the first operation recorded is
    // replaceScene.
    director().setObserver(&observer);
    director().queueTouch(TouchPhase::Began, 1, {5, 5});
    EXPECT_EQ(order, ""); // queued, not yet dispatched

    // The fixture's scene reference keeps the old scene alive, so its address cannot be reused by
    // the new one and the comparison below holds.
    Scene* before = director().runningScene();
    director().mainLoop();
    EXPECT_EQ(order, "touch schedule update action ");
    EXPECT_NE(director().runningScene(), before);
    ASSERT_EQ(observer.scenes.size(), 1u);
    EXPECT_EQ(observer.scenes[0], director().runningScene());
    EXPECT_EQ(observer.ops, (std::vector<std::string>{"replaceScene"}));
}

TEST_F(DirectorTest, TouchesArriveInDesignPointsWithExactFit) {
    // The design size is 1024 by 768, so x is scaled by 1024 / 2048 = 0.5 and y by 768 / 384 = 2.
    // The window point (1024, 192) becomes (512, 384).
    director().setWindowSizeInPixels({2048, 384});
    EXPECT_EQ(director().windowToDesign({1024, 192}), (Vec2{512, 384}));
    EXPECT_EQ(director().windowToDesign({0, 0}), (Vec2{0, 0}));
    EXPECT_EQ(director().windowToDesign({2048, 384}), (Vec2{1024, 768}));

    Node* node = addNode();
    Vec2 seen;
    auto listener = TouchListener::create();
    listener->onBegan = [&](const Touch& t) {
        seen = t.location;
        return false;
    };
    director().eventDispatcher().addListener(listener, node);
    // Queued in window pixels; the listener sees 200 * 0.5 = 100 and 100 * 2 = 200.
    director().queueTouch(TouchPhase::Began, 1, {200, 100});
    director().mainLoop();
    EXPECT_EQ(seen, (Vec2{100, 200}));
}

TEST_F(DirectorTest, StoppingTheLoopFreezesGameTime) {
    Node* node = addNode();
    node->runAction(act::moveBy(1, {60, 0}));
    frames(30);
    director().stopAnimation();
    // These calls must add neither time nor frames: 30 frames before are 0.5 s and half of the 60
    // point move, and the count ends at 30 + 30 = 60.
    frames(100);
    EXPECT_NEAR(director().time(), 0.5, 1e-12);
    EXPECT_NEAR(node->position().x, 30, 1e-3f);
    director().startAnimation();
    frames(30);
    EXPECT_NEAR(node->position().x, 60, 1e-3f);
    EXPECT_EQ(director().frameCount(), 60u);
}

TEST_F(DirectorTest, ReportsEveryOperationToTheObserver) {
    RecordingObserver observer;
    director().setObserver(&observer);
    director().createView("Glimmoto");
    director().setDesignResolution({768, 1024});
    director().setAnimationInterval(1.0 / 30);
    director().setDisplayStats(false);
    director().stopAnimation();
    director().startAnimation();
    // The reset is not itself an operation in the list, and it keeps the observer, as the runScene
    // that follows is still reported.
    director().reset();
    director().runWithScene(Scene::create());
    EXPECT_EQ(observer.ops, (std::vector<std::string>{"view", "designSize", "interval", "stats",
                                                      "stopAnimation", "startAnimation", "runScene"}));
    EXPECT_EQ(observer.scenes.back(), director().runningScene());
}

TEST_F(DirectorTest, ResetClearsTheRunButKeepsServices) {
    Node* node = addNode();
    node->runAction(act::moveBy(1, {1, 0}));
    node->scheduleOnce([] {}, 1, "k");
    director().eventDispatcher().addListener(TouchListener::create(), node);
    director().setDesignResolution({768, 1024});
    director().createView("v");
    // Three frames are 0.05 s, so the one second action and timer are both still pending, and time
    // and frame count are above zero when the reset comes.
    frames(3);
    AudioEngine* audio = &director().audio();

    director().reset();
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(director().actionManager().totalCount(), 0u);
    EXPECT_EQ(director().scheduler().entryCount(), 0u);
    EXPECT_EQ(director().eventDispatcher().touchListenerCount(), 0u);
    EXPECT_EQ(director().winSize(), (Size{1024, 768}));
    EXPECT_FALSE(director().hasView());
    EXPECT_EQ(director().time(), 0);
    EXPECT_EQ(director().frameCount(), 0u);
    // The same address means that the audio engine was kept and not built anew.
    EXPECT_EQ(&director().audio(), audio);
    EXPECT_FALSE(node->isRunning()); // still alive through our fixture's scene
}

TEST_F(DirectorTest, LayersTakeTheWindowSizeAndPivotOnTheCentre) {
    director().setDesignResolution({768, 1024});
    Ref<Layer> layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), (Size{768, 1024}));
    EXPECT_EQ(layer->anchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(layer->ignoresAnchorForPosition());
    EXPECT_EQ(Scene::create()->anchorPoint(), (Vec2{0.5f, 1.0f}));
    // A height of 0 takes the design height of 1024, while the given width of 100 stays. The
    // fourth colour value becomes the opacity.
    Ref<LayerColor> half = LayerColor::create({10, 20, 30, 40}, 100, 0);
    EXPECT_EQ(half->contentSize(), (Size{100, 1024}));
    EXPECT_EQ(half->opacity(), 40);
    EXPECT_EQ(half->color(), (Color3{10, 20, 30}));
}

// A node that writes its name into the draw list as a one-vertex marker command.
struct Marker : Node {
    int id = 0;
    // A node writes its id before its children and the negated id after them, so the pair brackets
    // what is drawn in between.
    void draw(DrawList& out, const Affine&) const override { out.add(mark(id)); }
    void drawAfterChildren(DrawList& out, const Affine&) const override { out.add(mark(-id)); }
    static DrawCommand mark(int id) {
        DrawCommand c;
        c.vertices.push_back({{float(id), 0}, {}, {}});
        return c;
    }
};

std::vector<int> markers(const DrawList& list) {
    std::vector<int> out;
    // The id travels in the x of the first vertex; at throws on a command without vertices instead
    // of reading past the end.
    for (const auto& c : list.commands())
        out.push_back(int(c.vertices.at(0).position.x));
    return out;
}

TEST_F(DirectorTest, DrawListFollowsDrawingOrderWithAfterChildrenHooks) {
    auto make = [](int id) {
        Ref<Marker> m = makeRef<Marker>();
        m->id = id;
        return m;
    };
    Ref<Marker> root = make(1);
    Ref<Marker> under = make(2);
    Ref<Marker> over = make(3);
    Ref<Marker> overChild = make(4);
    Ref<Marker> lifted = make(5);
    Ref<Marker> sunk = make(6);
    Ref<Marker> hidden = make(7);
    root->addChild(over, 1);
    root->addChild(under, -1);
    over->addChild(overChild);
    over->addChild(lifted);
    lifted->setGlobalZOrder(2);
    under->addChild(sunk);
    sunk->setGlobalZOrder(-1);
    root->addChild(hidden);
    hidden->setVisible(false);

    DrawList list;
    director().collectDrawList(root, list);
    // Global order goes first: 6 at -1 opens the list and 5 at 2 closes it, both pulled out of
    // their parents' brackets. The rest follows the tree: 2 has local order -1 and comes before
    // its parent 1, then 3 encloses 4. The invisible 7 is absent.
    EXPECT_EQ(markers(list), (std::vector<int>{6, -6, 2, -2, 1, 3, 4, -4, -3, -1, 5, -5}));
}

TEST_F(DirectorTest, ARendererGetsEachFrame) {
    CountingRenderer renderer;
    director().setRenderer(&renderer);
    Ref<LayerColor> shade = LayerColor::create({0, 0, 0, 128});
    scene->addChild(shade);
    frames(2);
    EXPECT_EQ(renderer.frames, 2);
    // The scene node adds no command of its own, so the one command is the shade.
    EXPECT_EQ(renderer.commands, 1u);
}

} // namespace
} // namespace engine

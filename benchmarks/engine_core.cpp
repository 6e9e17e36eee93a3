// Frame costs of the engine core: actions on many sprites, touch dispatch, per-action overhead.
#include <benchmark/benchmark.h>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_renderer.h"

namespace {

using namespace engine;
namespace act = engine::actions;

// Times whole engine frames and touch dispatch through the one shared Director. Each benchmark
// resets that Director, gives it a new scene, fills the scene with nodes, and then times nothing
// but mainLoop or the dispatcher calls inside its state loop. Setup stays ahead of the loop so
// that it does not count. Since the Director outlives each benchmark, every one of them resets it
// again before returning.
Director& director() {
    return Director::instance();
}

// Runs no frame itself, so the two frame benchmarks call mainLoop before their timed loops.
Ref<Scene> freshScene() {
    director().reset();
    Ref<Scene> scene = Scene::create();
    director().runWithScene(scene);
    return scene;
}

Ref<Texture> picture() {
    Image image;
    image.width = image.height = 64;
    // Four bytes per pixel, 64 * 64 * 4 = 16,384 in all; 255 everywhere gives opaque white.
    image.rgba.assign(64 * 64 * 4, 255);
    return Ref<Texture>(new Texture("bench.png", std::move(image)));
}

// Takes the finished draw list like a renderer would, without pixels.
struct NullRenderer : FrameRenderer {
    // Adds up over all frames; reading it after the loop keeps the count from being optimised
    // away.
    std::size_t vertices = 0;
    void drawFrame(const DrawList& frame, Size) override {
        for (const auto& c : frame.commands())
            vertices += c.vertices.size();
    }
};

void addBusySprites(Scene* scene, int count) {
    Ref<Texture> tex = picture();
    for (int i = 0; i < count; ++i) {
        Ref<Sprite> s = Sprite::create(tex);
        // A grid of 40 columns: sprite 85 lands in column 5, row 2, at (125, 60).
        s->setPosition(float(i % 40) * 25, float(i / 40) * 30);
        scene->addChild(s);
        // One round lasts 0.5 + 0.4 + 0.3 = 1.2 seconds, and all sprites start it together.
        s->runAction(act::repeatForever(
            act::sequence({act::moveBy(0.5f, {30, 10}), act::fadeTo(0.4f, 100), act::scaleTo(0.3f, 1.5f)})));
    }
}

// One frame of 1,000 sprites, each running repeatForever(sequence(move, fade, scale)).
void BM_FrameOf1000AnimatedSprites(benchmark::State& state) {
    Ref<Scene> scene = freshScene();
    addBusySprites(scene.get(), 1000);
    NullRenderer renderer;
    const bool draw = state.range(0) != 0;
    director().setRenderer(draw ? &renderer : nullptr);
    for (int i = 0; i < 10; ++i)
        director().mainLoop(); // every action started
    for (auto _ : state)
        director().mainLoop();
    benchmark::DoNotOptimize(renderer.vertices);
    // The renderer is a local of this function, so the Director must let go of its address before
    // the function returns.
    director().setRenderer(nullptr);
    state.SetLabel(draw ? "update + draw list" : "update only");
    director().reset();
}
BENCHMARK(BM_FrameOf1000AnimatedSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 10,000 began/moved/ended streams over 50 listeners spread over ten branches five deep.
void BM_TenThousandTouchStreams(benchmark::State& state) {
    Ref<Scene> scene = freshScene();
    std::vector<Ref<TouchListener>> listeners;
    for (int branch = 0; branch < 10; ++branch) {
        Node* parent = scene.get();
        for (int depth = 0; depth < 5; ++depth) {
            Ref<Node> n = Node::create();
            n->setContentSize({100, 100});
            n->setPosition(float(branch * 100), float(depth * 10));
            parent->addChild(n, depth % 2 ? -1 : 1);
            Ref<TouchListener> l = TouchListener::create();
            // The closure holds a plain pointer and no reference. It relies on the tree to keep
            // the node alive once n goes out of scope, as does the next level, which uses it as
            // parent.
            Node* self = n.get();
            // Claims touches inside its box; the deepest of the last branch swallows.
            l->onBegan = [self](const Touch& t) { return self->worldBoundingBox().contains(t.location); };
            l->onMoved = [](const Touch& t) { benchmark::DoNotOptimize(t.location); };
            l->onEnded = [](const Touch&) {};
            l->setSwallowTouches(branch == 9 && depth == 4);
            director().eventDispatcher().addListener(l, self);
            listeners.push_back(l);
            parent = self;
        }
    }
    EventDispatcher& events = director().eventDispatcher();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // Scatters the touches without random numbers: i = 30 gives (1110 % 1024, 330 % 100) =
            // (86, 30). The pair repeats only after 25,600 steps, so no point comes twice in one
            // iteration.
            const Vec2 at{float((i * 37) % 1024), float((i * 11) % 100)};
            // Five finger ids are reused in turn. Each stream ends before the next begins, so a
            // single touch is down at a time.
            events.touchBegan(i % 5, at);
            events.touchMoved(i % 5, at + Vec2{3, 3});
            events.touchEnded(i % 5, at + Vec2{3, 3});
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    director().reset();
}
BENCHMARK(BM_TenThousandTouchStreams)->Unit(benchmark::kMillisecond);

// Per-frame cost of N running actions (plain moves on N nodes), stated per action.
void BM_RunningActions(benchmark::State& state) {
    Ref<Scene> scene = freshScene();
    const auto n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        Ref<Node> node = Node::create();
        scene->addChild(node);
        node->runAction(act::repeatForever(act::moveBy(1, {10, 0})));
    }
    director().mainLoop();
    for (auto _ : state)
        director().mainLoop();
    // The rate is n times the iterations over the elapsed time, and inverting it gives seconds per
    // action: 1,000 actions in a 50 µs frame read as 50 ns.
    state.counters["per_action"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    director().reset();
}
BENCHMARK(BM_RunningActions)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

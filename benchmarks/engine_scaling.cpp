// How engine operations grow with the number of nodes or listeners. Each benchmark runs from 100
// to 10,000 and reports the cost per item ("per_item"): growth is linear when that figure stays
// flat across the range.
#include <benchmark/benchmark.h>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"

namespace {

using namespace engine;
namespace act = engine::actions;

Director& director() {
    return Director::instance();
}

Ref<Scene> freshScene() {
    director().reset();
    Ref<Scene> scene = Scene::create();
    director().runWithScene(scene);
    director().mainLoop(); // the scene is running
    return scene;
}

void reportPerItem(benchmark::State& state, std::int64_t items) {
    state.counters["per_item"] = benchmark::Counter(
        double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<Ref<Node>> addNodes(Node* parent, int count) {
    std::vector<Ref<Node>> nodes;
    nodes.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Ref<Node> node = Node::create();
        node->setContentSize({20, 20});
        node->setPosition(float(i % 100) * 10, float(i / 100) * 10);
        parent->addChild(node);
        nodes.push_back(node);
    }
    return nodes;
}

// Tearing down N nodes that each run two actions and a timed call: a parent clearing its children
// (0), nodes leaving one by one last added first (1), and first added first (2).
void BM_RemoveNodesRunningActions(benchmark::State& state) {
    const auto n = int(state.range(0));
    const auto how = state.range(1);
    Ref<Scene> scene = freshScene();
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Node> holder = Node::create();
        scene->addChild(holder);
        std::vector<Ref<Node>> nodes = addNodes(holder.get(), n);
        for (const Ref<Node>& node : nodes) {
            node->runAction(act::repeatForever(act::moveBy(1, {10, 0})));
            node->runAction(act::fadeTo(5, 0));
            node->scheduleOnce([] {}, 10, "later");
        }
        director().mainLoop(); // every action started
        state.ResumeTiming();
        if (how == 0) {
            holder->removeAllChildren();
        } else if (how == 1) {
            for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
                (*it)->removeFromParent();
            }
        } else {
            for (const Ref<Node>& node : nodes) {
                node->removeFromParent();
            }
        }
        nodes.clear();
        state.PauseTiming();
        holder->removeFromParent();
        state.ResumeTiming();
    }
    reportPerItem(state, n);
    state.SetLabel(how == 0   ? "removeAllChildren"
                   : how == 1 ? "removeFromParent, newest first"
                              : "removeFromParent, oldest first");
    director().reset();
}
BENCHMARK(BM_RemoveNodesRunningActions)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// One timed call scheduled on each of N nodes.
void BM_ScheduleOnEachNode(benchmark::State& state) {
    const auto n = int(state.range(0));
    Ref<Scene> scene = freshScene();
    const std::vector<Ref<Node>> nodes = addNodes(scene.get(), n);
    for (auto _ : state) {
        for (const Ref<Node>& node : nodes) {
            node->scheduleOnce([] {}, 1, "blink");
        }
        state.PauseTiming();
        for (const Ref<Node>& node : nodes) {
            node->unscheduleAll();
        }
        state.ResumeTiming();
    }
    reportPerItem(state, n);
    director().reset();
}
BENCHMARK(BM_ScheduleOnEachNode)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);

// Registering a touch listener on each of N nodes.
void BM_RegisterTouchListeners(benchmark::State& state) {
    const auto n = int(state.range(0));
    Ref<Scene> scene = freshScene();
    const std::vector<Ref<Node>> nodes = addNodes(scene.get(), n);
    EventDispatcher& events = director().eventDispatcher();
    for (auto _ : state) {
        for (const Ref<Node>& node : nodes) {
            Ref<TouchListener> l = TouchListener::create();
            l->onBegan = [](const Touch&) { return true; };
            events.addListener(l, node.get());
        }
        state.PauseTiming();
        for (const Ref<Node>& node : nodes) {
            events.removeListenersFor(node.get());
        }
        state.ResumeTiming();
    }
    reportPerItem(state, n);
    director().reset();
}
BENCHMARK(BM_RegisterTouchListeners)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);

// One finger claimed by N listeners, moving 100 times: the cost per listener hearing a move.
void BM_MoveClaimedByListeners(benchmark::State& state) {
    const auto n = int(state.range(0));
    Ref<Scene> scene = freshScene();
    const std::vector<Ref<Node>> nodes = addNodes(scene.get(), n);
    EventDispatcher& events = director().eventDispatcher();
    int heard = 0;
    for (const Ref<Node>& node : nodes) {
        Ref<TouchListener> l = TouchListener::create();
        l->onBegan = [](const Touch&) { return true; };
        l->onMoved = [&heard](const Touch&) { ++heard; };
        events.addListener(l, node.get());
    }
    events.touchBegan(0, {5, 5});
    constexpr int kMoves = 100;
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
            events.touchMoved(0, {float(i), 5});
        }
    }
    events.touchEnded(0, {5, 5});
    benchmark::DoNotOptimize(heard);
    reportPerItem(state, std::int64_t(n) * kMoves);
    director().reset();
}
BENCHMARK(BM_MoveClaimedByListeners)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Frame cost of the engine core: processing a large tree, timers and task waits on the manual
// clock (the headless battle's load).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene_tree.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"

using namespace torlune::engine;

namespace {

struct Ticker : Node {
  double acc = 0;
  using Node::Node;
  void _process(double delta) override { acc += delta * 0.5; }
};

// 100 groups of 100 processing nodes under the root: 10,000 _process calls a frame.
void BM_FrameLoop10kNodes(benchmark::State& state) {
  SceneTree tree;
  for (int g = 0; g < 100; ++g) {
    Node* group = tree.root().make_child<Ticker>("Group" + std::to_string(g));
    for (int i = 0; i < 99; ++i) group->make_child<Ticker>("T" + std::to_string(i));
  }
  tree.root().make_child<Ticker>("Extra");
  tree.step(0);
  for (auto _ : state) {
    tree.step(1.0 / 60.0);
  }
  state.counters["nodes"] = static_cast<double>(tree.stats().processed);  // Time is ms per frame
}
BENCHMARK(BM_FrameLoop10kNodes)->Unit(benchmark::kMillisecond);

// 1,000 repeating timers with different periods, one second of game time per iteration.
void BM_RepeatingTimers(benchmark::State& state) {
  SceneTree tree;
  Node* owner = tree.root().make_child<Node>("Owner");
  long fired = 0;
  for (int i = 0; i < 1000; ++i) add_timer(owner, 0.05 + (i % 50) * 0.01, Repeat::Yes, [&fired] { ++fired; });
  for (auto _ : state) tree.advance(1.0);
  state.SetItemsProcessed(fired);
}
BENCHMARK(BM_RepeatingTimers)->Unit(benchmark::kMicrosecond);

// A fight-shaped load: a task per unit, each awaiting short game-time waits, fast-forwarded.
void BM_TaskWaitsFastForward(benchmark::State& state) {
  long waits = 0;
  for (auto _ : state) {
    SceneTree tree;
    tree.set_time_scale(4);
    Node* battle = tree.root().make_child<Node>("Battle");
    for (int u = 0; u < 12; ++u) {
      auto unit = [&waits](Node* self, int id) -> Task {
        for (int turn = 0; turn < 30; ++turn) {
          co_await wait(self, 0.3 + 0.05 * id);
          ++waits;
        }
      };
      start(battle, unit(battle, u));
    }
    tree.run_until_idle();
  }
  state.SetItemsProcessed(waits);
}
BENCHMARK(BM_TaskWaitsFastForward)->Unit(benchmark::kMicrosecond);

// The headless fight's frame pattern: one-shot timers that each schedule the next one from their
// callback (a turn, its action, the wait after it), fast-forwarded, so nearly every frame runs one
// timer; the cost is the frame loop's and the scheduler's, per frame and per timer.
void BM_TimerChainFastForward(benchmark::State& state) {
  struct Chain {
    Node* owner;
    double delay;
    int left;
    long* fired;
    void next() {
      if (left-- == 0) return;
      add_timer(owner, delay, Repeat::No, [this] {
        ++*fired;
        next();
      });
    }
  };
  long fired = 0;
  for (auto _ : state) {
    std::vector<Chain> chains;  // outlives the tree and its timers
    SceneTree tree;
    tree.set_time_scale(4);
    Node* battle = tree.root().make_child<Node>("Battle");
    battle->set_process(false);
    for (int u = 0; u < 6; ++u) chains.push_back(Chain{battle, 0.3 + 0.07 * u, 70, &fired});
    for (Chain& c : chains) c.next();
    tree.run_until_idle();
  }
  state.SetItemsProcessed(fired);
}
BENCHMARK(BM_TimerChainFastForward)->Unit(benchmark::kMicrosecond);

// Tween steps: 100 running property tweens through 60 frames.
void BM_Tweens(benchmark::State& state) {
  SceneTree tree;
  Node* owner = tree.root().make_child<Node>("Owner");
  double sink = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 100; ++i)
      create_tween(owner).tween_method<double>([&sink](double v) { sink += v; }, 0.0, 1.0, 1.0);
    state.ResumeTiming();
    for (int f = 0; f < 60; ++f) tree.step(1.0 / 60.0);
  }
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * 100 * 60);
}
BENCHMARK(BM_Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

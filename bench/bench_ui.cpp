// Interface costs a busy screen pays: building and laying out a long scroll list of rows
// (a panel, an icon, two labels and a button each), and routing pointer motion over it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"

namespace {

using namespace torlune;

// The tree owns the list, so the returned pointer must not be used after the tree is gone.
ui::ScrollContainer* build_list(engine::SceneTree& tree, int rows) {
  auto* scroll = tree.root().make_child<ui::ScrollContainer>("List");
  scroll->set_rect({0, 0, 600, 600});
  auto* col = scroll->make_child<ui::VBoxContainer>();
  col->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  for (int i = 0; i < rows; ++i) {
    auto* card = col->make_child<ui::PanelContainer>();
    auto* row = card->make_child<ui::HBoxContainer>();
    // An empty control with a minimum size takes the icon's place, so no image work enters the
    // figures.
    row->make_child<ui::Control>()->set_custom_minimum_size({48, 48});
    auto* text = row->make_child<ui::VBoxContainer>();
    text->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    text->make_child<ui::Label>(i % 2 ? "ด่านที่ " + std::to_string(i) : "Stage " + std::to_string(i));
    text->make_child<ui::Label>("Power 12,345");
    row->make_child<ui::Button>(i % 2 ? "เริ่ม" : "Start");
  }
  // A zero-length step lets the layout run without moving time forward.
  tree.step(0);
  return scroll;
}

void BM_BuildAndLayoutList(benchmark::State& state) {
  for (auto _ : state) {
    // The tree lives for one iteration, so tearing down all its nodes is timed along with building
    // them.
    engine::SceneTree tree;
    benchmark::DoNotOptimize(build_list(tree, int(state.range(0))));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildAndLayoutList)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PointerMotionOverList(benchmark::State& state) {
  engine::SceneTree tree;
  // Built once, outside the timing.
  build_list(tree, int(state.range(0)));
  float y = 0;
  for (auto _ : state) {
    // The pointer goes down 7 units per event: 7, 14 and so on to 595, then back to 0. It
    // therefore stays inside the 600-high list, at the middle of its width.
    y = y > 590 ? 0 : y + 7;
    engine::PointerMotionEvent e;
    e.pos = {300, y};
    tree.dispatch_input(e);
  }
}
BENCHMARK(BM_PointerMotionOverList)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

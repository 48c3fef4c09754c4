// UI kit costs: a virtual grid of 500 entries scrolled end to end (only the lines near the view
// are built), and the making of a standard dialog with its first layout.
#include <benchmark/benchmark.h>

#include "headless_tree.hpp"
#include "ui/label.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace {

using namespace torlune;

void BM_VirtualGridScroll500(benchmark::State& state) {
  test::HeadlessTree h;
  auto* screen = h.add<ui::Control>("Screen");
  screen->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* grid = screen->make_child<ui_kit::VirtualGrid>("Grid");
  grid->set_rect({0, 0, 480, 400});
  grid->setup(500, 6, {80, 80}, [](int i) {
    auto cell = std::make_unique<ui::Label>(std::to_string(i));
    cell->set_size({72, 72});
    return std::unique_ptr<ui::Control>(std::move(cell));
  });
  h.frame();
  const float end = grid->max_scroll().y;
  float at = 0;
  for (auto _ : state) {
    at = at + 40 > end ? 0 : at + 40;  // half a line per step
    grid->set_v_scroll(at);
    h.frame();
    benchmark::DoNotOptimize(grid->built_cell_count());
  }
  state.counters["cells_built"] = grid->built_cell_count();
}
BENCHMARK(BM_VirtualGridScroll500);

void BM_MakeDialog(benchmark::State& state) {
  test::HeadlessTree h;
  auto* screen = h.add<ui::Control>("Screen");
  screen->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  for (auto _ : state) {
    ui_kit::DialogLayer* d = ui_kit::UIKit::make_dialog(screen, "Settings");
    d->show();
    h.frame();
    d->queue_free();
    h.frame();
  }
}
BENCHMARK(BM_MakeDialog);

}  // namespace

BENCHMARK_MAIN();

// Items page costs with a full bag of 500 pieces: a whole rebuild of the equipment tab (grid,
// detail card and sell bar) and scrolling the bag grid half a row per frame. Goals: a rebuild
// under 30 ms, at most 1 ms of CPU per scrolling frame.
#include <benchmark/benchmark.h>

#include "backend/backend.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/items/items_page.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace {

using namespace torlune;
using screens::ItemsPage;

// Signed out with 500 pieces of every slot, rarity and tier in the gear list.
void full_bag() {
  auto& be = backend::Backend::instance();
  be.reset();
  const char* slots[] = {"weapon", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring", "bracelet", "ring"};
  json list = json::array();
  for (int i = 0; i < 500; ++i) {
    list.push_back({{"id", "g" + std::to_string(i)},
                    {"slot", slots[i % 10]},
                    {"weapon_type", i % 20 == 0 ? "staff" : "sword"},
                    {"rarity", 1 + i % 4},
                    {"tier", 1 + i % 3},
                    {"upgrade", i % 21},
                    {"enchant_exp", (i * 37) % 1100},
                    {"locked", i % 9 == 0},
                    {"rows", {{{"open", true}, {"stat", "hp"}, {"value", 3}}, {{"open", false}}}}});
  }
  be.equipment = list;
  be.equipment_loaded = true;
}

ItemsPage* open_page(test::HeadlessTree& h) {
  render::set_canvas_size(h.tree, {1152, 648});
  h.tree.register_screen(ItemsPage::SCREEN, [] { return std::make_unique<ItemsPage>(); });
  h.tree.change_screen(ItemsPage::SCREEN);
  h.frames(2);
  return dynamic_cast<ItemsPage*>(h.tree.current_screen());
}

void BM_ItemsPageRebuild500(benchmark::State& state) {
  full_bag();
  test::HeadlessTree h;
  ItemsPage* page = open_page(h);
  for (auto _ : state) {
    page->_rebuild();
    h.frame();
    benchmark::DoNotOptimize(page->grid());
  }
  backend::Backend::instance().reset();
}
BENCHMARK(BM_ItemsPageRebuild500)->Unit(benchmark::kMillisecond);

void BM_ItemsPageGridScroll500(benchmark::State& state) {
  full_bag();
  test::HeadlessTree h;
  ItemsPage* page = open_page(h);
  ui_kit::VirtualGrid* grid = page->grid();
  const float end = grid->max_scroll().y;
  float at = 0;
  for (auto _ : state) {
    at = at + 40 > end ? 0 : at + 40;  // half a row per frame
    grid->set_v_scroll(at);
    h.frame();
    benchmark::DoNotOptimize(grid->built_cell_count());
  }
  state.counters["cells_built"] = grid->built_cell_count();
  backend::Backend::instance().reset();
}
BENCHMARK(BM_ItemsPageGridScroll500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

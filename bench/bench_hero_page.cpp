// Hero page costs with a large roster of 300 copies: a whole rebuild of the grid view (sorted by
// level and by power) and scrolling the grid half a row per frame. Goals: a rebuild under 20 ms,
// at most 1 ms of CPU per scrolling frame.
#include <benchmark/benchmark.h>

#include "backend/backend.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/heroes/hero_page.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace {

using namespace torlune;
using screens::HeroPage;

// Signed in with 300 copies spread over the catalogue.
void large_roster() {
  auto& be = backend::Backend::instance();
  be.reset();
  be.set_access_token("bench-token");
  json heroes = json::array();
  json copies = json::array();
  const auto& all = data::TeamRoster::HEROES;
  for (const auto& h : all) heroes.push_back({{"hero_id", h.id}});
  for (int i = 0; i < 300; ++i) {
    const std::string hero(all[size_t(i) % all.size()].id);
    copies.push_back({{"id", hero + "#" + std::to_string(i + 1)}, {"hero_id", hero}, {"level", 1 + (i * 7) % 30}});
  }
  be.set_save({{"player", {{"gold", 1000}}}, {"heroes", heroes}});
  be.set_hero_copies(copies);
  be.equipment_loaded = true;
}

HeroPage* open_page(test::HeadlessTree& h) {
  render::set_canvas_size(h.tree, {1152, 648});
  h.tree.register_screen(HeroPage::SCREEN, [] { return std::make_unique<HeroPage>(); });
  h.tree.change_screen(HeroPage::SCREEN);
  h.frame();
  return dynamic_cast<HeroPage*>(h.tree.current_screen());
}

void BM_HeroPageRebuild300(benchmark::State& state) {
  large_roster();
  test::HeadlessTree h;
  HeroPage* page = open_page(h);
  if (state.range(0) == 0) page->_set_sort(0);  // by power: the one sort that computes power
  for (auto _ : state) {
    page->_rebuild();
    h.frame();
    benchmark::DoNotOptimize(page->grid());
  }
  state.SetLabel(state.range(0) == 0 ? "sort by power" : "sort by level");
  backend::Backend::instance().reset();
}
BENCHMARK(BM_HeroPageRebuild300)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_HeroPageGridScroll300(benchmark::State& state) {
  large_roster();
  test::HeadlessTree h;
  HeroPage* page = open_page(h);
  ui_kit::VirtualGrid* grid = page->grid();
  const float end = grid->max_scroll().y;
  float at = 0;
  for (auto _ : state) {
    at = at + 39 > end ? 0 : at + 39;  // half a row per frame
    grid->set_v_scroll(at);
    h.frame();
    benchmark::DoNotOptimize(grid->built_cell_count());
  }
  state.counters["cells_built"] = grid->built_cell_count();
  backend::Backend::instance().reset();
}
BENCHMARK(BM_HeroPageGridScroll300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

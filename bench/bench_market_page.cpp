// Market page cost of a browse answer holding 1,000 listings: parsing the answer's text and
// laying out the page (list rows, footer, right pane) for one frame. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include "backend/backend.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/items/market_page.hpp"

namespace {

using namespace torlune;
using screens::MarketPage;

// Builds the answer as text, so that the benchmark can time the parsing as well. The content
// depends on the index alone, which makes every run measure the same input.
std::string answer_text(int count) {
  const char* slots[] = {"weapon", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring", "bracelet", "ring"};
  json rows = json::array();
  for (int i = 0; i < count; ++i) {
    // Every fifth listing is a material: 200 of 1,000. Index 4 gives 5 enchant_stone at price 104,
    // index 9 gives 10 torlite at 109. As indices ending in 4 or 9 stop here, the gear below never
    // takes the glove or ring slot.
    if (i % 5 == 4) {
      rows.push_back({{"id", "m" + std::to_string(i)}, {"kind", "material"}, {"item_id", i % 2 ? "torlite" : "enchant_stone"},
                      {"qty", 1 + i % 40}, {"price", 100 + i}, {"unit_price", 12.5}, {"seller_name", "Seller " + std::to_string(i)},
                      {"expires_at", "2030-05-01T09:30:00+00:00"}, {"class_key", "torlite"}});
      continue;
    }
    // A weapon type is set only where the index ends in 0, the same indices that pick the weapon
    // slot.
    rows.push_back({{"id", "g" + std::to_string(i)},
                    {"kind", "gear"},
                    {"item", {{"id", "p" + std::to_string(i)}, {"slot", slots[i % 10]}, {"weapon_type", i % 10 ? "" : "sword"},
                              {"rarity", 1 + i % 4}, {"tier", 1 + i % 3}, {"upgrade", i % 21}, {"enchant_exp", (i * 37) % 1100},
                              {"rows", {{{"open", true}, {"stat", "hp"}, {"value", 3}}, {{"open", false}}}}}},
                    {"price", 1000 + i * 7},
                    {"seller_name", "Seller " + std::to_string(i)},
                    {"mine", i % 97 == 0},
                    {"expires_at", "2030-05-01T09:30:00+00:00"},
                    {"class_key", "helm::2:1"}});
  }
  // All the rows go into this one answer, although its size field says 20.
  return json({{"rows", rows}, {"total", count}, {"size", 20}}).dump();
}

// The backend is one shared instance, so it is reset before the page opens and again at the end,
// leaving no state for the next run.
void BM_MarketBrowseAnswer1000(benchmark::State& state) {
  auto& be = backend::Backend::instance();
  be.reset();
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {1152, 648});
  h.tree.register_screen(MarketPage::SCREEN, [] { return std::make_unique<MarketPage>(); });
  h.tree.change_screen(MarketPage::SCREEN);
  h.frames(3);
  auto* page = dynamic_cast<MarketPage*>(h.tree.current_screen());
  // Made once before the loop, so generating the listings is not timed; only its parsing is.
  const std::string text = answer_text(1000);
  for (auto _ : state) {
    // The page is rebuilt before each answer is shown, so the rebuild is part of the measured time
    // too.
    page->_rebuild();
    const json data = json::parse(text);
    page->_show_market_answer(data);
    h.frame();
    benchmark::DoNotOptimize(page->content());
  }
  be.reset();
}
BENCHMARK(BM_MarketBrowseAnswer1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

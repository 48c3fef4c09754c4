// The summon hub and a ten-pull reveal through the GL back end, in English and Thai, at the
// reference size and a wide window: the hub, the reveal mid-way (some items turned, the rest
// face down) and the reveal waiting on its glowing hero card. Each picture goes to
// $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/summon/summon_art.hpp"
#include "screens/summon/summon_hub.hpp"
#include "screens/summon/summon_result.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::summon::SummonHub;
using screens::summon::SummonResult;
using services::Lang;

// Walks the summon hub through its rates and buy dialogs and then plays a fixed ten-pull, so the
// pictures do not depend on chance. ten_pull() supplies the results and shoot() hands them
// straight to the reveal, without a purchase. The two are tied by position: the hero sits at index
// 6, where the reveal is expected to stop and where shoot() later taps. Moments are reached by
// advancing the tree by set times, so a change to the reveal's pace also moves what the pictures
// show.
json ten_pull() {
  const char* items[] = {"gold_2000", "enchant_stone", "exp_potion", "soul_fragment", "gold_10000",
                         "awaken_shard", "enchant_stone", "gold_2000", "soul_crystal"};
  json results = json::array();
  // `item` moves only for materials, so the nine names fill the ten slots around the hero: slot 7
  // takes items[6].
  for (int i = 0, item = 0; i < 10; ++i) {
    if (i == 6) {
      results.push_back({{"kind", "hero"}, {"id", "lumi"}, {"new", true}});
      continue;
    }
    const std::string id = items[item++];
    results.push_back({{"kind", "material"}, {"id", id}, {"item_kind", id.starts_with("gold") ? "gold" : "material"},
                       {"amount", id == "exp_potion" ? 500 : 2}});
  }
  return results;
}

struct SummonHubGl : test::UiGlTest {
  test::BackendScope scope;
  // Registered as the global instance by address, so TearDown() has to clear that before this
  // member is destroyed.
  services::GameSettings settings;

  void TearDown() override {
    Lang::set_source(nullptr);
    services::GameSettings::set_instance(nullptr);
    UiGlTest::TearDown();
  }

  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    services::GameSettings::set_instance(&settings);
    settings.set_value("light_fx", 3, false);
    screens::visuals::StandInPack::mount();
    // Signed in once, before the loop, so both languages show the same balances and pity counts.
    scope.sign_in({{"player", {{"gems", 1250}}},
                   {"items", {{"soul_fragment", 7}, {"soul_crystal", 12}}},
                   {"pity", {{"normal", {{"pulls", 23}}}, {"legend", {{"pulls", 61}}}}}});
    const std::string size = "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      Lang::set_source([lang] { return lang; });
      test::HeadlessTree tree;
      render::set_canvas_size(tree.tree, {float(w), float(h)});
      tree.tree.register_screen(SummonHub::SCREEN, [] { return std::make_unique<SummonHub>(); });
      ASSERT_TRUE(tree.tree.change_screen(SummonHub::SCREEN));
      tree.frames(3);
      auto* hub = dynamic_cast<SummonHub*>(tree.tree.current_screen());
      ASSERT_NE(hub, nullptr);
      tree.advance_frames(1.3);
      const render::Image img = render(tree.tree);
      save_artifact(img, "summon_hub_" + lang + size);
      const auto corner = img.pixel(4, 4);
      // Fails only when all three channels match this colour; one differing channel is enough to
      // pass.
      EXPECT_FALSE(corner.r == 24 && corner.g == 26 && corner.b == 34);

      hub->_show_odds(0);
      tree.frames(2);
      save_artifact(render(tree.tree), "summon_hub_rates_" + lang + size);
      // Closed before the buy dialog opens, so each picture shows one of them.
      hub->_close_odds();
      hub->_ask_buy(0, 10, 3);
      tree.frames(2);
      save_artifact(render(tree.tree), "summon_hub_buy_" + lang + size);
      if (auto* d = hub->buy_dialog()) d->queue_free();

      auto* reveal = SummonResult::open(hub, ten_pull(), [](const std::string& id, const std::string& kind) {
        return std::make_unique<screens::summon::SummonItemIcon>(id, kind);
      }, {"x10", [] { return engine::Task(); }});
      ASSERT_NE(reveal, nullptr);
      // Faded in (0.35 s), dealt (1.15 s), three items turned and the fourth mid-flip.
      tree.advance_frames(0.35 + 1.15 + 3 * 0.62 + 0.07);
      save_artifact(render(tree.tree), "summon_reveal_midway_" + lang + size);
      // Six items at 0.62 s after the 1.5 s opening bring the hero's turn at about 5.2 s. By now
      // some 9.4 s have passed, so an armed reveal shows that it waits for a tap and does not run
      // on.
      tree.advance_frames(6.0);
      EXPECT_TRUE(reveal->armed());
      save_artifact(render(tree.tree), "summon_reveal_waiting_" + lang + size);
      reveal->_tap_rare(6);
      tree.advance_frames(1.4);
      save_artifact(render(tree.tree), "summon_reveal_done_" + lang + size);
    }
  }
};

TEST_F(SummonHubGl, ReferenceSize) { shoot(1152, 648); }

// A test of its own, as each run opens one window. The shape is 16:9 like the reference size, so
// only the scale differs.
TEST_F(SummonHubGl, WideWindow) { shoot(1600, 900); }

}  // namespace

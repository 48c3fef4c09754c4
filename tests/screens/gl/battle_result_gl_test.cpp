// A won and a lost story result through the GL back end, in English and Thai, at the battle's
// design size and at full HD: the won one with three stars, both teams' tables and the reward
// strip, the lost one with the defeat headline and the shortcut strip. The pictures are written
// to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/battle_view/battle_leave.hpp"
#include "screens/kit/results/battle_result_window.hpp"
#include "screens/battle_view/battle_results.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/screen_gl_test.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::BattleResultWindow;
using services::Lang;

struct ResultGl : test::ScreenGlTest {
  void shoot(int width, int height);
};

// A green field under a full-screen MainControl, the way the battle holds its result window.
ui::Control* stage(test::HeadlessTree& h, engine::Vec2 size) {
  render::set_canvas_size(h.tree, size);
  auto* field = h.add<ui::ColorRect>(engine::Color{0.18f, 0.3f, 0.22f, 1}, "Field");
  field->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* host = h.add<ui::Control>("MainControl");
  host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  return host;
}

std::vector<json> heroes() {
  return {{{"hero_id", "aiden"}, {"dealt", 18450}, {"taken", 6120}, {"healed", 0}, {"mvp", true}},
          {{"hero_id", "lumi"}, {"dealt", 4200}, {"taken", 900}, {"healed", 7300}},
          {{"hero_id", "raina"}, {"dealt", 9875}, {"taken", 2400}, {"healed", 1200}}};
}

std::vector<json> monsters() {
  return {{{"hero_id", "rift_imp"}, {"monster", true}, {"name", "Rift Imp"}, {"dealt", 5400}, {"taken", 14000}, {"mvp", true}},
          {{"hero_id", "cursed_gale_hawk"}, {"monster", true}, {"name", "Cursed Gale Hawk"}, {"dealt", 3100}, {"taken", 9500}}};
}

void ResultGl::shoot(int width, int height) {
  const struct {
    int w, h;
  } size{width, height};
  {
    for (const std::string lang : {"en", "th"}) {
      for (const bool won : {true, false}) {
        SCOPED_TRACE(lang + (won ? " won" : " lost"));
        Lang::set_source([lang] { return lang; });
        test::HeadlessTree h;
        auto* host = stage(h, {float(size.w), float(size.h)});
        auto w = std::make_unique<BattleResultWindow>();
        w->won = won;
        w->stars = 2;
        w->next_stage_id = "1-5";
        w->field_meter = true;
        w->meter_rows = heroes();
        w->meter_rows_enemy = monsters();
        if (won) {
          w->rewards = {{"gold", 450},         {"rubies", 30},  {"new_stars", 2}, {"soul", 120},
                        {"stone", 2},          {"exp", 85},     {"level_up", true}, {"level", 10},
                        {"gear", json::array({{{"slot", "weapon"}, {"rarity", 3}, {"tier", 2}, {"weapon_type", "staff"}},
                                              {{"slot", "helm"}, {"rarity", 2}, {"tier", 1}}})}};
        }
        BattleResultWindow* shown = host->add_child(std::move(w));
        h.frames(2);
        h.advance(1.5);  // past the star reveal
        h.frames(2);
        const render::Image img = render(h.tree);
        save_artifact(img, "battle_result_" + std::string(won ? "won_" : "lost_") + lang + "_" +
                               std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
        // The field shows only through the 0.62 shade beside the panel.
        const auto corner = img.pixel(8, 8);
        EXPECT_LT(int(corner.g), 0.3 * 255 * 0.38 + 12);
        EXPECT_EQ(shown->buttons().size(), won ? 3u : 2u);
      }
    }
  }
}

TEST_F(ResultGl, StoryResultsAtTheDesignSize) {
  if (!open_window(1152, 648)) return;
  shoot(1152, 648);
}

TEST_F(ResultGl, StoryResultsAtFullHd) {
  if (!open_window(1920, 1080)) return;
  shoot(1920, 1080);
}

}  // namespace

namespace {

// The other views, for a look: the arena's two-team meter, a repeat run's rewards view, a defeat
// without rows (the full-size shortcuts) and the leave dialog over a fight.
TEST_F(ResultGl, ArenaRepeatDefeatAndLeaveDialog) {
  if (!open_window(1152, 648)) return;
  struct Shot {
    const char* name;
    std::function<void(BattleResultWindow&)> fill;
  } shots[] = {
      {"arena",
       [](BattleResultWindow& w) {
         w.summary = true;
         w.summary_title = "ARENA VICTORY";
         w.summary_line = "Rating 1015 (+15)     Attempts left today: 4";
         w.back_text = "Back";
         w.meter_rows = heroes();
         w.meter_rows_enemy = {{{"hero_id", "mira"}, {"dealt", 8000}, {"mvp", true}}, {{"hero_id", "orrin"}, {"dealt", 3000}}};
       }},
      {"repeat",
       [](BattleResultWindow& w) {
         w.summary = true;
         w.summary_title = "BATTLES COMPLETE";
         w.summary_line = "Rounds done: 3 / 5   (stopped: not enough stamina)";
         w.rewards = {{"gold", 1350}, {"soul", 360}, {"torlite", 3}, {"soul_fragment", 2}, {"awaken_shard", 1},
                      {"hero_shard", 4}, {"hero_shard_hero", "lumi"}, {"exp", 255}, {"hero", "lumi"},
                      {"gear", json::array({{{"slot", "armor"}, {"rarity", 4}, {"tier", 3}}})}};
       }},
      {"defeat", [](BattleResultWindow& w) { w.won = false; }},
  };
  for (const std::string lang : {"en", "th"}) {
    Lang::set_source([lang] { return lang; });
    for (const Shot& shot : shots) {
      SCOPED_TRACE(shot.name);
      test::HeadlessTree h;
      auto* host = stage(h, {1152, 648});
      auto w = std::make_unique<BattleResultWindow>();
      shot.fill(*w);
      host->add_child(std::move(w));
      h.frames(2);
      h.advance(1.5);
      h.frames(2);
      save_artifact(render(h.tree), std::string("battle_result_") + shot.name + "_" + lang + ".png");
    }
    test::HeadlessTree h;
    auto* host = stage(h, {1152, 648});
    auto* results = host->make_child<screens::BattleResults>();
    h.frame();
    ASSERT_NE(results->leave(), nullptr);
    results->leave()->toggle();
    h.frames(3);
    save_artifact(render(h.tree), "battle_leave_dialog_" + lang + ".png");
  }
}

}  // namespace

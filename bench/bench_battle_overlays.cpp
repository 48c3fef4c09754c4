// The battle screen's overlays drawn as a frame costs the CPU (record + tessellate, no GPU): twelve
// units with their overhead blocks (level badge, bars and six status badges each), twenty live
// floating numbers (a fifth of them critical, with their bursts), the arena overlay and the live
// meter, over the battle interface. The tree's own step (tweens, processing) is timed apart.
// Target: at most 1 ms a frame for record + tessellate.
#include <benchmark/benchmark.h>

#include "frame_timing.hpp"

#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"
#include "render/tessellator.hpp"
#include "screens/battle_view/arena_hud.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/battle_view/battle_meter.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/battle_view/damage_popup.hpp"
#include "services/ui_fonts.hpp"
#include "ui/theme.hpp"

namespace {

using namespace torlune;
using battle::BattleUnit;
using battle::Kind;

constexpr int UNITS = 12;
constexpr int POPUPS = 20;
constexpr double FRAME = 1.0 / 60.0;

struct Screen {
  test::BattleField f;
  screens::BattleEffects fx;
  screens::BattleUI* ui = nullptr;
  std::vector<BattleUnit*> allies, enemies;
  int spawned = 0;

  explicit Screen(bool arena = true) {
    ui::set_font_role_resolver([](std::string_view role) { return services::UIFonts::role(role); });
    ui::Theme::default_theme()->set_default_font(services::UIFonts::body());
    f.ctx.fx = &fx;
    for (int i = 0; i < UNITS; ++i) {
      data::HeroData d = test::plain_record("unit" + std::to_string(i), 5000);
      d.element = static_cast<data::ElementType>(1 + i % 6);
      BattleUnit* u = f.add(d, i < UNITS / 2);
      u->position = {i < UNITS / 2 ? 200.0f + 60 * (i % 3) : 800.0f + 60 * (i % 3), 260.0f + 70 * (i % 3)};
      fx.bind_overhead(*u, {{-50, -153}, 10 + i, true});
      for (Kind k : {Kind::STUN, Kind::BURN, Kind::REGEN, Kind::TAUNT, Kind::SILENCE, Kind::IMMORTAL}) u->apply_status(k, 2);
      (i < UNITS / 2 ? allies : enemies).push_back(u);
    }
    ui = f.tree.root().make_child<screens::BattleUI>(true);
    f.tree.step(0);
    ui->setup_battle_squads(allies, enemies);
    screens::BattleUI::arena_hud_factory = &screens::ArenaHud::make;
    if (arena) ui->show_arena_hud({allies, "Player", 123456, "aiden"}, {enemies, "Rival", 120000, "lumi"});
    ui->set_turn_count(21);
    auto meter = std::make_unique<screens::BattleMeter>();
    meter->setup_squad(&allies);
    ui->main_control()->add_child(std::move(meter));
    for (BattleUnit* u : allies) u->damage_dealt_total = 1000 + 37 * u->max_hp;
    f.tree.step(0);
  }
  int live_popups() const {
    int n = 0;
    for (BattleUnit* u : allies) n += count(*u);
    for (BattleUnit* u : enemies) n += count(*u);
    return n;
  }
  static int count(BattleUnit& u) {
    int n = 0;
    if (engine::Node* anchor = u.get_node("OverlayAnchor")) {
      for (engine::Node* c : anchor->get_children()) n += dynamic_cast<screens::DamagePopup*>(c) != nullptr && !c->is_queued_for_deletion();
    }
    return n;
  }
  // Keeps twenty numbers in the air.
  void top_up() {
    for (int n = live_popups(); n < POPUPS; ++n, ++spawned) {
      BattleUnit* u = (spawned % 2 == 0 ? enemies : allies)[static_cast<std::size_t>(spawned / 2 % (UNITS / 2))];
      u->last_hit_was_crit = spawned % 5 == 0;
      fx.popup_damage(*u, 1000 + spawned * 7, spawned % 3 == 0 ? 1.5 : 1.0);
    }
  }
};

// Arg 1: a ranked arena fight (its overlay redraws every frame); 0: a story fight.
void BM_BattleOverlaysFrame(benchmark::State& state) {
  Screen s(state.range(0) != 0);
  render::RecordingCanvas canvas;
  // Settles first: popups of every age.
  bench::time_drawn_frames(state, s, s.f.tree, FRAME, 120, canvas);
  state.counters["popups"] = s.live_popups();
  state.counters["vertices"] = static_cast<double>(canvas.mesh().vertices.size());
  state.counters["commands"] = static_cast<double>(canvas.commands().size());
}
BENCHMARK(BM_BattleOverlaysFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The tree's step of the same screen: the popups' tweens, the arena overlay's and meter's
// processing.
void BM_BattleOverlaysStep(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.top_up();
    s.f.tree.step(FRAME);
  }
}
BENCHMARK(BM_BattleOverlaysStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

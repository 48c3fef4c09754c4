// Throughput of the battle core in headless fights: six heroes against six monsters with a
// plain single-target attack, turn ends on game-time waits, the tree fast-forwarded to the end.
// The driver's own cost (kits, construction from the catalogue) comes on top of this.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/battle_context.hpp"
#include "battle/battle_unit.hpp"
#include "battle/turn_manager.hpp"
#include "core/log.hpp"
#include "core/rng.hpp"
#include "engine/scene_tree.hpp"

namespace {

using namespace torlune;
using battle::BattleUnit;

// Skill 1 on the first living opponent, skill 2 (a slow and a bleed) when ready.
class PlainKit : public battle::UnitKit {
 public:
  int execute_skill(BattleUnit& self, int slot, BattleUnit* target) override {
    if (target == nullptr || !target->is_alive) return 0;
    if (slot == 2) {
      self.skill_2_current_cd = self.hero_data.skill_2_max_cd;
      const int dealt = target->take_damage(static_cast<int>(self.p_atk * 1.5), self);
      if (target->is_alive) {
        target->try_apply_debuff(battle::Kind::BLEED, 3, 0.5, &self);
        target->apply_spd_mod("bench_slow", -0.2, 2);
      }
      return dealt;
    }
    return target->take_damage(self.p_atk, self);
  }
};

data::HeroData record(int i, bool hero) {
  data::HeroData d;
  d.hero_id = hero ? "hero_" + std::to_string(i) : "monster_" + std::to_string(i);
  d.hero_name = d.hero_id;
  d.element = static_cast<data::ElementType>(1 + i % 4);
  d.base_max_hp = hero ? 1200 : 1500;
  d.base_p_atk = 130 + 7 * i;
  d.base_spd = 95 + 3 * i;
  d.base_accuracy = 20;
  d.base_evasion = 10;
  return d;
}

void run_fight(std::uint64_t seed, int& turns) {
  engine::SceneTree tree;
  core::Rng rng(seed);
  battle::BattleContext ctx(rng);
  auto kit = std::make_shared<PlainKit>();
  auto* field = tree.root().make_child<engine::Node>("Field");
  auto* tm = tree.root().make_child<battle::TurnManager>();
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 6; ++i) {
      auto* u = field->make_child<BattleUnit>(ctx, record(i, side == 0), "");
      u->is_player_team = side == 0;
      u->kit = kit;
      tm->register_unit(u);
    }
  }
  tm->turn_started.connect(tm, [&](BattleUnit* u) {
    ++turns;
    const battle::UnitList foes = u->_get_opponent_units();
    if (!foes.empty()) u->execute_skill(u->can_use_skill(2) ? 2 : 1, foes.front());
    tree.add_timer(tm, 0.6, engine::Repeat::No, [tm] { tm->finish_current_turn(); });
  });
  tm->start_battle();
  tree.run_until_idle();
}

void BM_HeadlessFight(benchmark::State& state) {
  core::set_log_quiet(true);
  std::uint64_t seed = 1;
  int turns = 0;
  for (auto _ : state) run_fight(seed++, turns);
  state.counters["fights/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["turns/fight"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
  core::set_log_quiet(false);
}
BENCHMARK(BM_HeadlessFight);

}  // namespace

BENCHMARK_MAIN();

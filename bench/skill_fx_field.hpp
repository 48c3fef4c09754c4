#pragma once
// The effects benchmarks' battle field: units, status overlays and live skill effects of every
// kind, without figures or backdrop.
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/kit/fx/fx_recipes.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "services/game_settings.hpp"

namespace torlune::bench {

using battle::BattleUnit;
using screens::fx::SkillFx;
using K = SkillFx::Kind;

constexpr int UNITS = 12;
constexpr int EFFECTS = 40;

constexpr K KINDS[] = {K::RING,  K::CONVERGE, K::BURST,    K::BEAM,  K::STREAK,    K::RISE,    K::SWIRL, K::DROPS,
                       K::SPLASH, K::WAVE,    K::CRESCENT, K::NOTES, K::GLOWRINGS, K::TORNADO, K::STRIP, K::CHAIN};

// Twelve units (bare: no figures) with, by choice, their overhead blocks; six of them under
// status overlays with their drawn marks; `effects` live effects of every kind on them and
// between them, kept topped up as they expire, at `skill_fx` 3.
struct Field {
  services::GameSettings settings;
  test::BattleField f;
  screens::BattleEffects fx;
  std::vector<BattleUnit*> units;
  std::vector<engine::NodeRef> live;
  int spawned = 0;
  int effects = EFFECTS;  // kept alive by top_up

  // `bars`: the units carry their overhead blocks (their text and badges add batches of their own).
  explicit Field(bool bars = true, int units_wanted = UNITS) {
    services::GameSettings::set_instance(&settings);
    settings.set_value("skill_fx", 3, false);
    f.ctx.fx = &fx;
    screens::fx::stand_in_strip("bench_burst", screens::fx::palette::STAR_COLOR);
    for (int i = 0; i < units_wanted; ++i) {
      BattleUnit* u = i < UNITS / 2 ? f.hero("h" + std::to_string(i), 5000) : f.enemy("e" + std::to_string(i), 5000);
      u->position = {i < UNITS / 2 ? 200.0f + 60 * (i % 3) : 800.0f + 60 * (i % 3), 260.0f + 70 * (i % 3)};
      if (bars) fx.bind_overhead(*u, {{-50, -153}, 10 + i, true});
      units.push_back(u);
    }
    using SK = battle::Kind;
    battle::StatusData shield;
    shield.amount = 100;
    const std::vector<std::vector<SK>> marks{{SK::FREEZE}, {SK::BURN, SK::POISON}, {SK::SHIELD, SK::REFLECT},
                                             {SK::STUN, SK::BLEED}, {SK::SLEEP, SK::SILENCE}, {SK::REGEN, SK::DEBUFF_IMMUNE}};
    for (std::size_t i = 0; i < marks.size() && i * 2 < units.size(); ++i)
      for (SK k : marks[i]) units[i * 2]->apply_status(k, 3, shield);
    f.tree.step(0);
  }
  ~Field() { services::GameSettings::set_instance(nullptr); }

  void top_up() {
    std::erase_if(live, [](const engine::NodeRef& r) { return !r.alive(); });
    // TORLUNE_BENCH_FX_KIND=<n> keeps every effect of the n-th kind above, to weigh one kind.
    static const int only = [] {
      const char* asked = std::getenv("TORLUNE_BENCH_FX_KIND");
      const int n = asked ? std::atoi(asked) : -1;
      return n >= 0 && n < static_cast<int>(std::size(KINDS)) && asked[0] != '\0' ? n : -1;
    }();
    while (!units.empty() && static_cast<int>(live.size()) < effects) {
      const K kind = KINDS[only >= 0 ? only : spawned % static_cast<int>(std::size(KINDS))];
      BattleUnit* u = units[static_cast<std::size_t>(spawned * 7) % units.size()];
      engine::Node* parent = &screens::overlay::UnitAnchor::of(*u);
      const double life = 0.6 + 0.1 * (spawned % 5);
      SkillFx* made = nullptr;
      if (kind == K::STRIP) {
        made = SkillFx::spawn_strip(parent, "bench_burst", SkillFx::BODY_CENTER, 120, life).node;
      } else {
        made = SkillFx::spawn(parent, kind, kind == K::RING || kind == K::GLOWRINGS ? engine::Vec2{0, -2}
                                                                                      : SkillFx::BODY_CENTER,
                              {0.6f, 0.85f, 1.0f}, life, 50, 0, {520, -30});
      }
      ++spawned;
      if (made != nullptr) live.emplace_back(made);
    }
  }
};

}  // namespace torlune::bench

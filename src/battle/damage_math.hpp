#pragma once
// The arithmetic of one hit, a heal and a debuff roll over bare stat blocks, in the fixed order
// of the damage pipeline: hit or miss, element, critical strike, defence and penetration, enrage.
// `BattleUnit` wraps it with shields, health, events and words.
#include <utility>

#include "battle/combat_stats.hpp"
#include "battle/elemental_system.hpp"
#include "core/text_util.hpp"
#include "data/hero_data.hpp"

namespace torlune::core {
class Rng;
}

namespace torlune::battle {

class DamageMath {
 public:
  static constexpr double CRIT_DAMAGE = 2.0;
  static constexpr double PENETRATION_CAP = 60.0;
  static constexpr double AIDEN_AEGIS_SHARE = 0.5;
  static constexpr double VESPER_BLEED_CRIT_PER_STACK = 20.0;

  struct Attacker {
    const CombatStats& stats;
    ElementType element = ElementType::NONE;
    data::DamageType damage_type = data::DamageType::PHYSICAL;
    bool is_vesper = false;
  };
  struct Defender {
    const CombatStats& stats;
    ElementType element = ElementType::NONE;  // effective element (WATER while frozen)
    int bleed_stacks = 0;
  };
  struct Outcome {
    bool hit = false;
    bool crit = false;
    double element_multiplier = 1.0;
    int amount = 0;  // 0 on a miss, else at least 1
  };

  // The skill-up scale on a raw amount (unchanged at 1.0, as nearly every hit is).
  static int scaled_raw(int raw, double skill_up_scale) {
    return skill_up_scale == 1.0 ? raw : static_cast<int>(core::round_half_away(raw * skill_up_scale));
  }
  // A guarded hit: (guardian part, own part); the guardian part is half, rounded away from zero.
  static std::pair<int, int> guardian_split(int raw);
  // Hit roll, element, critical roll, defence, arena and world-boss enrage. Draws exactly two
  // uniform values on a hit (hit, critical) and one on a miss.
  static Outcome resolve(const Attacker& attacker, const Defender& defender, int raw, core::Rng& rng);
  // Defence factor: 1 - reduction of the defender's defence lowered by the attacker's penetration.
  static double defence_factor(double defence, double penetration, double def_cap);
  // Landing chance of a debuff from `source` on `target`, held between floor and ceiling.
  static double debuff_chance(const CombatStats& source, const CombatStats& target, double base_chance);
  // A heal after the bearer's heal multiplier, its received bonus and the arena rule, rounded.
  static int heal_amount(int amount, double set_multiplier, double received_bonus);
  // What a reflecting unit sends back: at least 1.
  static int reflect_amount(int amount, double ratio);
};

}  // namespace torlune::battle

/*
 * Works out hits, heals and debuff chances from bare stat blocks. A hit is rolled first, then
 * element, critical strike and defence go into one product; the curves come from ChapterStandard
 * and further multipliers from ArenaRules. The fighters are only read: results are returned for
 * the caller to apply.
 */
#include "battle/damage_math.hpp"

#include <algorithm>
#include <cmath>

#include "data/arena_rules.hpp"
#include "core/rng.hpp"
#include "core/text_util.hpp"
#include "data/chapter_standard.hpp"

namespace torlune::battle {

using data::ArenaRules;

using data::ChapterStandard;

// The own part is what remains after rounding, so both parts add up to raw: 7 gives 4 and 3.
std::pair<int, int> DamageMath::guardian_split(int raw) {
  const int guardian = static_cast<int>(core::round_half_away(raw * AIDEN_AEGIS_SHARE));
  return {guardian, raw - guardian};
}

// Penetration counts up to 60: at 80, a defence of 500 is still lowered to 200, not to 100.
double DamageMath::defence_factor(double defence, double penetration, double def_cap) {
  const double effective = defence * (1.0 - std::min(penetration, PENETRATION_CAP) / 100.0);
  return 1.0 - ChapterStandard::def_reduction(effective, def_cap);
}

DamageMath::Outcome DamageMath::resolve(const Attacker& attacker, const Defender& defender, int raw,
                                        core::Rng& rng) {
  const CombatStats& a = attacker.stats;
  const CombatStats& d = defender.stats;
  Outcome out;
  if (rng.randf() >= ChapterStandard::hit_chance(a.accuracy, d.evasion, d.dodge_cap)) return out;
  out.hit = true;
  out.element_multiplier = ElementalSystem::get_elemental_multiplier(attacker.element, defender.element);

  double crit_points = a.crit;
  if (attacker.is_vesper && defender.bleed_stacks > 0) {
    crit_points += VESPER_BLEED_CRIT_PER_STACK * ChapterStandard::factor() * defender.bleed_stacks;
  }
  double crit_mult = 1.0;
  if (rng.randf() < ChapterStandard::crit_chance(crit_points, d.crit_resis)) {
    out.crit = true;
    crit_mult = ChapterStandard::crit_multiplier(a.crit_dmg, d.crit_def, CRIT_DAMAGE);
  }

  const bool physical = attacker.damage_type == data::DamageType::PHYSICAL;
  const double def_factor = defence_factor(physical ? d.p_def : d.m_def, a.penetration, d.def_cap);
  // Everything is multiplied before the single truncation: raw 101 at element 1.5, no critical and
  // defence factor 0.5 makes 75.75, so 75 if both rule multipliers are 1.
  const double amount = raw * out.element_multiplier * crit_mult * def_factor * ArenaRules::damage_multiplier() *
                        ArenaRules::wb_multiplier(!a.is_player_team);
  out.amount = std::max(1, static_cast<int>(amount));  // the conversion truncates
  return out;
}

// The cap is the source's own debuff_cap, whereas the defence and dodge caps in resolve belong to
// the defender.
double DamageMath::debuff_chance(const CombatStats& source, const CombatStats& target, double base_chance) {
  return ChapterStandard::debuff_chance(base_chance, source.debuff_acc, target.debuff_resis, source.debuff_cap);
}

int DamageMath::heal_amount(int amount, double set_multiplier, double received_bonus) {
  return static_cast<int>(
      core::round_half_away(amount * set_multiplier * (1.0 + received_bonus) * ArenaRules::heal_multiplier()));
}

// Rounding can reach 0, as with 7 at 0.05, and is then lifted to 1; an amount of 0 also gives 1.
int DamageMath::reflect_amount(int amount, double ratio) {
  return std::max(1, static_cast<int>(core::round_half_away(amount * ratio)));
}

}  // namespace torlune::battle

#pragma once
// The labelled numbers of every hero skill (damage ratio, heal or shield ratio, effect chance)
// that the hero page shows for the current and the next skill-up level and combat power weighs.
#include <string>
#include <string_view>
#include <vector>

#include "data/tr.hpp"

namespace torlune::data {

// Kit constants of the hero skills. The battle's hero kits use these same values.
namespace kit {
inline constexpr double SKILL_1_RATIO = 1.0;
inline constexpr double AIDEN_GUARD_DEF_BONUS = 0.3;
inline constexpr double SKILL_3_RATIO = 2.2;
inline constexpr double AIDEN_TAUNT_CHANCE = 0.7;
inline constexpr double LUMI_GUST_RATIO = 1.0;
inline constexpr double LUMI_GALE_RATIO = 1.4;
inline constexpr double LUMI_GALE_SLOW_CHANCE = 0.5;
inline constexpr double LUMI_TEMPEST_RATIO = 2.5;
inline constexpr double RAINA_SPLASH_RATIO = 1.0;
inline constexpr double RAINA_SPLASH_HEAL_RATIO = 0.12;
inline constexpr double RAINA_TIDE_HEAL_RATIO = 0.75;
inline constexpr double RAINA_AQUA_HEAL_RATIO = 1.3;
inline constexpr double RAINA_REGEN_PCT = 0.06;
inline constexpr double VESPER_THORN_RATIO = 1.05;
inline constexpr double VESPER_THORN_BLEED_CHANCE = 0.35;
inline constexpr double VESPER_BLOOM_RATIO = 1.5;
inline constexpr double VESPER_BLOOM_BLEED_CHANCE = 0.7;
inline constexpr double VESPER_REQUIEM_RATIO = 1.8;
inline constexpr double VESPER_REQUIEM_BLEED_BONUS = 0.7;
inline constexpr double VESPER_REQUIEM_BLEED_CHANCE = 0.7;
inline constexpr double SYLVARA_ARROW_RATIO = 1.0;
inline constexpr double SYLVARA_MARK_CHANCE = 0.4;
inline constexpr double SYLVARA_SNARE_RATIO = 1.75;
inline constexpr double SYLVARA_SNARE_SLOW_CHANCE = 0.7;
inline constexpr double SYLVARA_QUAKE_RATIO = 2.1;
inline constexpr double SYLVARA_QUAKE_DEF_CHANCE = 0.6;
inline constexpr double STELLA_BOLT_RATIO = 1.0;
inline constexpr double STELLA_BREAK_RATIO = 1.7;
inline constexpr double STELLA_BREAK_LINK_RATIO = 0.85;
inline constexpr double STELLA_STARFALL_RATIO = 0.44;
inline constexpr int STELLA_STARFALL_HITS = 5;
inline constexpr double STELLA_STARFALL_STUN_CHANCE = 0.08;
inline constexpr double VAREK_SWING_RATIO = 1.0;
inline constexpr double VAREK_SPLIT_RATIO = 1.65;
inline constexpr double VAREK_SPLIT_FINISH_RATIO = 2.15;
inline constexpr double VAREK_FURY_RATIO = 1.5;
inline constexpr double MIRA_SEED_RATIO = 0.9;
inline constexpr double MIRA_SEED_SHIELD_RATIO = 0.3;
inline constexpr double MIRA_WARD_RATIO = 0.8;
inline constexpr double MIRA_BLOOM_RATIO = 0.9;
inline constexpr double ELDRIN_BASH_RATIO = 1.0;
inline constexpr double ELDRIN_STANCE_TAUNT_CHANCE = 0.7;
inline constexpr double ELDRIN_FOREST_RATIO = 0.9;
inline constexpr double ELDRIN_FOREST_SLOW_CHANCE = 0.7;
inline constexpr double NERISSA_NEEDLE_RATIO = 1.0;
inline constexpr double NERISSA_NEEDLE_SLOW_CHANCE = 0.15;
inline constexpr double NERISSA_CHILL_RATIO = 1.3;
inline constexpr double NERISSA_CHILL_FREEZE_CHANCE = 0.5;
inline constexpr double NERISSA_GLACIER_RATIO = 1.2;
inline constexpr double NERISSA_GLACIER_FREEZE_CHANCE = 0.35;
inline constexpr double ORRIN_SWEEP_RATIO = 1.0;
inline constexpr double ORRIN_CHAIN_RATIO = 1.1;
inline constexpr double ORRIN_STUN_CHANCE = 0.6;
inline constexpr double ORRIN_SEAL_RATIO = 1.9;
inline constexpr double ORRIN_SILENCE_CHANCE = 0.6;
}  // namespace kit

// One labelled number of a skill. `value` is the base value at no skill-up, as a fraction.
struct ValueRow {
  TextPair label;
  double value = 0.0;
  bool chance = false;  // a probability, capped by CHANCE_CAP as it grows

  std::string label_text() const { return tr(label); }
};

class SkillInfo {
 public:
  static constexpr double CHANCE_CAP = 0.7;

  // The rows of skill 1, 2 or 3 of a hero; empty for another hero id or skill number.
  static std::vector<ValueRow> rows(std::string_view hero_id, int skill);
  // The value at a skill-up count: value rows grow by 10 % a step; chance rows grow up to 0.7
  // (never beyond a base that is already higher).
  static double value_at(const ValueRow& row, int level);
  // 0.385 -> "38.5%", 2.2 -> "220%".
  static std::string percent_text(double value);
};

}  // namespace torlune::data

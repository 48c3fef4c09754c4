#pragma once
// The record every battle unit (hero or monster) is built from: identity, element, battle role,
// damage type, base statistics and the three skills with their cooldowns.
//
// The whole-number stat fields stay whole: `add` rounds an amount before adding it to one, and
// `add_percent` rounds after multiplying; real fields take amounts as they are. Gear rules apply
// their rows by field name through these two operations.
#include <string>
#include <string_view>

#include "data/hero_text.hpp"

namespace torlune::data {

// Elements as stored in hero and monster records.
enum class ElementType : int { NONE = 0, FIRE = 1, EARTH = 2, WIND = 3, WATER = 4, LIGHT = 5, DARK = 6 };

// Battle role; DEFENSE units come first in a default formation.
enum class HeroRole : int { ATTACK = 0, DEFENSE = 1, SUPPORT = 2, CONTROL = 3 };

enum class DamageType : int { PHYSICAL = 0, MAGICAL = 1 };

// The texts of a record nobody has filled in, made once and shared by every such record (never
// freed: a record may be made or dropped while the program ends).
struct HeroTextDefaults {
  HeroText name = HeroText::permanent("Hero Name");
  HeroText skill_1 = HeroText::permanent("Normal Attack");
  HeroText skill_2 = HeroText::permanent("Special Skill");
  HeroText skill_3 = HeroText::permanent("Ultimate Skill");
};
inline const HeroTextDefaults& hero_text_defaults() {
  static const HeroTextDefaults& defaults = *new HeroTextDefaults;
  return defaults;
}

struct HeroData {
  // Identity
  std::string hero_id = "hero_001";
  std::string copy_id;  // gear is found under this copy (under hero_id when empty)
  HeroText hero_name = hero_text_defaults().name;
  ElementType element = ElementType::FIRE;
  HeroRole role = HeroRole::ATTACK;
  DamageType damage_type = DamageType::PHYSICAL;

  // Core stats
  int base_max_hp = 1000;
  int base_p_atk = 120;
  int base_m_atk = 0;
  int base_p_def = 80;
  int base_m_def = 60;
  double base_crit = 15.0;
  double base_crit_resis = 5.0;
  double base_crit_def = 0.0;
  double base_accuracy = 0.0;
  double base_debuff_acc = 0.0;
  double base_evasion = 0.0;
  double base_debuff_resis = 0.0;
  double base_crit_dmg = 0.0;  // percent on top of the base 200
  double base_atk_pct = 0.0;   // percent added to both attacks when the unit is set up
  double gear_atk_pct = 0.0;   // run time only: percent attack from gear, already folded in
  double base_penetration = 0.0;
  int base_spd = 100;
  double base_spd_frac = 0.0;  // exact speed minus base_spd, in [-0.5, 0.5]

  // Skills
  HeroText skill_1_name = hero_text_defaults().skill_1;
  HeroText skill_2_name = hero_text_defaults().skill_2;
  int skill_2_max_cd = 3;
  HeroText skill_3_name = hero_text_defaults().skill_3;  // empty: the unit has no ultimate
  int skill_3_max_cd = 4;

  // Stores an exact speed as its nearest whole part plus the remainder (117.4 -> 117 + 0.4,
  // 119.6 -> 120 - 0.4).
  void set_speed(double speed);
  double speed() const { return base_spd + base_spd_frac; }

  // Adds an amount to the stat field of that name (whole fields take the rounded amount).
  // False for a name that is not a stat field.
  bool add(std::string_view field, double amount);
  // Raises the stat field of that name by a percent (whole fields round the product).
  bool add_percent(std::string_view field, double percent);
  // The value of a stat field by name; `def` for a name that is not a stat field.
  double get(std::string_view field, double def = 0.0) const;
  static bool is_stat_field(std::string_view field);

  bool has_ultimate() const { return !skill_3_name.empty(); }
};

}  // namespace torlune::data

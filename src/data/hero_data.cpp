/*
 * Reads and changes a record's stats by field name. Two tables pair each name with a pointer to
 * member, one for int fields and one for double fields; the lookups return null for an unknown
 * name, and the methods try the whole table first, then the real one. Each write to a whole field
 * goes through clamp_to_int, while real fields are neither rounded nor clamped.
 */
#include "data/hero_data.hpp"

#include <cmath>

#include "core/text_util.hpp"

namespace torlune::data {
namespace {
struct WholeField {
  std::string_view name;
  int HeroData::*field;
};
struct RealField {
  std::string_view name;
  double HeroData::*field;
};
constexpr WholeField WHOLE_FIELDS[] = {
    {"base_max_hp", &HeroData::base_max_hp}, {"base_p_atk", &HeroData::base_p_atk},
    {"base_m_atk", &HeroData::base_m_atk},   {"base_p_def", &HeroData::base_p_def},
    {"base_m_def", &HeroData::base_m_def},   {"base_spd", &HeroData::base_spd},
};
constexpr RealField REAL_FIELDS[] = {
    {"base_crit", &HeroData::base_crit},
    {"base_crit_resis", &HeroData::base_crit_resis},
    {"base_crit_def", &HeroData::base_crit_def},
    {"base_accuracy", &HeroData::base_accuracy},
    {"base_debuff_acc", &HeroData::base_debuff_acc},
    {"base_evasion", &HeroData::base_evasion},
    {"base_debuff_resis", &HeroData::base_debuff_resis},
    {"base_crit_dmg", &HeroData::base_crit_dmg},
    {"base_atk_pct", &HeroData::base_atk_pct},
    {"gear_atk_pct", &HeroData::gear_atk_pct},
    {"base_penetration", &HeroData::base_penetration},
    {"base_spd_frac", &HeroData::base_spd_frac},
};

// The limits are tested before the cast, because converting a double outside the range of int is
// undefined behaviour.
int clamp_to_int(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 2.0e9) return 2000000000;
  if (v < -2.0e9) return -2000000000;
  return static_cast<int>(core::round_half_away(v));
}

int HeroData::*whole_field(std::string_view name) {
  for (const auto& f : WHOLE_FIELDS) {
    if (f.name == name) return f.field;
  }
  return nullptr;
}

double HeroData::*real_field(std::string_view name) {
  for (const auto& f : REAL_FIELDS) {
    if (f.name == name) return f.field;
  }
  return nullptr;
}
}  // namespace

// The whole part must be stored first, as the remainder is taken from it: 117.5 gives 118 and
// -0.5. A speed that is not finite sets both to 0.
void HeroData::set_speed(double speed) {
  base_spd = clamp_to_int(speed);
  base_spd_frac = std::isfinite(speed) ? speed - base_spd : 0.0;
}

bool HeroData::add(std::string_view field, double amount) {
  // An amount that is not finite changes nothing, yet a known name still returns true.
  if (!std::isfinite(amount)) return is_stat_field(field);
  if (auto w = whole_field(field)) {
    // The sum is made in double, so it cannot overflow int. 80 plus 2.5 gives 83.
    this->*w = clamp_to_int(static_cast<double>(this->*w) + core::round_half_away(amount));
    return true;
  }
  if (auto r = real_field(field)) {
    this->*r += amount;
    return true;
  }
  return false;
}

bool HeroData::add_percent(std::string_view field, double percent) {
  if (!std::isfinite(percent)) return is_stat_field(field);
  if (auto w = whole_field(field)) {
    // Only the product is rounded: 80 raised by 12 percent is 89.6, stored as 90.
    this->*w = clamp_to_int(this->*w * (1.0 + percent / 100.0));
    return true;
  }
  if (auto r = real_field(field)) {
    this->*r *= 1.0 + percent / 100.0;
    return true;
  }
  return false;
}

double HeroData::get(std::string_view field, double def) const {
  if (auto w = whole_field(field)) return this->*w;
  if (auto r = real_field(field)) return this->*r;
  return def;
}

bool HeroData::is_stat_field(std::string_view field) { return whole_field(field) || real_field(field); }

}  // namespace torlune::data

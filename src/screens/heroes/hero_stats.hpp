#pragma once
// The statistics the Info tab shows for a hero copy, with and without its gear, and how their
// numbers are written.
#include <map>
#include <string>
#include <string_view>

namespace torlune::screens::heroes {

using StatMap = std::map<std::string, double, std::less<>>;

// hp, spd, p_atk, m_atk, atk_pct, pen (at most 60), crit, crit_dmg, hit, debuff_hit, p_def,
// m_def, crit_resis, crit_def, free, debuff_resis of `copy_id` (empty: the hero at level 1).
StatMap stat_block(std::string_view hero_id, std::string_view copy_id, bool with_gear);

// Share of damage a defence removes against chapter 1 monsters: 70 d / (d + 40), d >= 0.
double def_reduction_pct(double defence);
// One decimal, a trailing ".0" dropped: "35", "12.5".
std::string pct_text(double value);
// A whole number when the value is one (within 1e-5, relative for large values), else two decimals.
std::string stat_number(double value);

}  // namespace torlune::screens::heroes

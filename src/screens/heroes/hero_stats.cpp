/*
 * Collects a hero copy's statistics into a map by name and formats such numbers as text. The map
 * takes its values from PowerScore, except that atk_pct is worked out separately from the gear.
 */
#include "screens/heroes/hero_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backend/backend.hpp"
#include "data/chapter_standard.hpp"
#include "data/equipment_db.hpp"
#include "data/hero_data.hpp"
#include "data/power_score.hpp"

namespace torlune::screens::heroes {

using data::PowerScore;

StatMap stat_block(std::string_view hero_id, std::string_view copy_id, bool with_gear) {
  const auto& be = backend::Backend::instance();
  const int level = copy_id.empty() ? 1 : be.copy_level(copy_id);
  data::GearList gear;
  if (with_gear && !copy_id.empty()) gear = data::EquipmentDB::normalize(be.equipment);
  const data::StatBlock s = PowerScore::hero_stats(hero_id, copy_id, level, gear).stats;
  // The ATK% that gear added is folded into the attacks already; the row shows it on its own.
  double gear_pct = 0.0;
  if (!gear.empty()) {
    // A blank probe receives only the gear, so its two ATK% fields hold the gear's share alone.
    data::HeroData probe;
    probe.hero_id = std::string(hero_id);
    probe.copy_id = std::string(copy_id);
    data::EquipmentDB::apply_gear(probe, gear);
    gear_pct = probe.base_atk_pct + probe.gear_atk_pct;
  }
  StatMap m;
  for (std::string_view key : data::StatBlock::KEYS) m[std::string(key)] = s.get(key);
  // This must follow the loop, or a block value under the same key would replace it.
  m["atk_pct"] = gear_pct;
  return m;
}

double def_reduction_pct(double defence) {
  const double d = std::max(0.0, defence);
  const double k = data::ChapterStandard::TABLE.at(1).k_def;
  return data::ChapterStandard::DEFAULT_DEF_CAP * d / (d + k);
}

std::string pct_text(double value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  std::string s = buf;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  // -0.04 prints as "-0.0" and is cut to "-0", hence this step.
  if (s == "-0") s = "0";
  return s;
}

std::string stat_number(double value) {
  const double r = std::round(value);
  // The tolerance grows with the value: 0.00001 up to 1, but 0.5 at 50000, from where every value
  // prints whole.
  const double tol = 1e-5 * std::max(1.0, std::fabs(value));
  char buf[48];
  if (std::fabs(value - r) <= tol) std::snprintf(buf, sizeof buf, "%.0f", r == 0 ? 0.0 : r);
  else std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

}  // namespace torlune::screens::heroes

/*
 * Computes a skill number at a skill-up count and formats fractions as percentages for display.
 */
#include "data/skill_info.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/skill_up.hpp"

namespace torlune::data {

double SkillInfo::value_at(const ValueRow& row, int level) {
  double raw = row.value * (1.0 + SkillUp::STEP * level);
  if (!row.chance) return raw;
  // A base chance of 0.5 at five steps would be 0.75 and is held at 0.7.
  return std::min(raw, std::max(CHANCE_CAP, row.value));
}

std::string SkillInfo::percent_text(double value) {
  if (!std::isfinite(value)) return "0%";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", value * 100.0);
  std::string s(buf);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // Tiny negatives such as -0.0001 print as "-0.0" and are trimmed to "-0".
  if (s == "-0") s = "0";
  return s + "%";
}

}  // namespace torlune::data

#include "data/chapter_standard.hpp"

#include <algorithm>

#include "data/stage_db.hpp"

namespace torlune::data {

const ChapterStandard::Row& ChapterStandard::row() {
  // Asked on every hit roll: the row of the last chapter asked is kept (the table never changes).
  static int kept_chapter = 0;
  static const Row* kept = nullptr;
  if (kept == nullptr || kept_chapter != current) {
    if (auto it = TABLE.find(current); it != TABLE.end()) {
      kept = &it->second;
    } else {
      kept = current < 1 ? &TABLE.begin()->second : &TABLE.rbegin()->second;
    }
    kept_chapter = current;
  }
  return *kept;
}

double ChapterStandard::factor() { return row().factor; }

double ChapterStandard::k_def() { return row().k_def; }

int ChapterStandard::chapter_of(std::string_view stage_id) {
    return std::max(1, StageDB::chapter_number(StageDB::base_id(stage_id)));
}

double ChapterStandard::def_reduction(double defense, double cap_percent) {
    const double d = std::max(0.0, defense);
    return cap_percent / 100.0 * d / (d + k_def());
}

double ChapterStandard::hit_chance(double hit, double free, double dodge_cap_percent) {
    const double raw = free <= 0.0 ? 1.0 : std::clamp(std::max(0.0, hit) / free, 0.0, 1.0);
    return std::clamp(raw, std::min(1.0, 1.0 - dodge_cap_percent / 100.0), 1.0);
}

double ChapterStandard::crit_chance(double crit, double crit_resis) {
    const double p = (crit - crit_resis) / factor();
    return std::clamp(p, 0.0, CRIT_CHANCE_CAP) / 100.0;
}

double ChapterStandard::crit_multiplier(double crit_dmg_bonus, double crit_def, double base) {
    return std::max(1.0, base + (crit_dmg_bonus - crit_def) / (100.0 * factor()));
}

double ChapterStandard::debuff_chance(double base_chance, double debuff_hit, double debuff_resis,
                                      double attacker_debuff_cap_percent) {
    const double raw = base_chance + (debuff_hit - debuff_resis) / (100.0 * factor());
    const double lo = std::min(base_chance, DEBUFF_FLOOR);
    const double hi = std::max(std::min(base_chance, DEFAULT_DEBUFF_CAP / 100.0), attacker_debuff_cap_percent / 100.0);
    return std::clamp(raw, lo, std::max(lo, hi));
}

}  // namespace torlune::data

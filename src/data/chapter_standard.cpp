/*
 * Finds the table row of the current chapter for the inline formulas, which search again only when
 * the chapter has changed, and rolls debuffs from it.
 */
#include "data/chapter_standard.hpp"

#include "data/stage_db.hpp"

namespace torlune::data {

const ChapterStandard::Row& ChapterStandard::_look_up_row() {
  if (auto it = TABLE.find(current); it != TABLE.end()) {
    _kept = &it->second;
  } else {
    // Chapter 0 reads the first row, chapter 9 the last.
    _kept = current < 1 ? &TABLE.begin()->second : &TABLE.rbegin()->second;
  }
  _kept_chapter = current;
  return *_kept;
}

int ChapterStandard::chapter_of(std::string_view stage_id) {
    return std::max(1, StageDB::chapter_number(StageDB::base_id(stage_id)));
}

double ChapterStandard::debuff_chance(double base_chance, double debuff_hit, double debuff_resis,
                                      double attacker_debuff_cap_percent) {
    const double raw = base_chance + (debuff_hit - debuff_resis) / (100.0 * factor());
    const double lo = std::min(base_chance, DEBUFF_FLOOR);
    // A cap of 20 with a base chance of 0.5 still leaves 0.5 reachable.
    const double hi = std::max(std::min(base_chance, DEFAULT_DEBUFF_CAP / 100.0), attacker_debuff_cap_percent / 100.0);
    return std::clamp(raw, lo, std::max(lo, hi));
}

}  // namespace torlune::data

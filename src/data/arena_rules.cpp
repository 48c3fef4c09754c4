/*
 * Turns round counters held in static state into damage and healing factors; a caller may also ask
 * about a round other than the current one.
 */
#include "data/arena_rules.hpp"

#include <algorithm>

namespace torlune::data {

void ArenaRules::start() {
  active = true;
  round_number = 1;
}

void ArenaRules::stop() {
  active = false;
  round_number = 1;
}

double ArenaRules::damage_multiplier(int round_no) {
  if (round_no == -1) {
    if (!active) return 1.0;
    round_no = round_number;
  }
  // The first ramp stops at ten steps and the steeper one adds to it: round 19 gives 2.0, round 20
  // gives 2.25, round 25 gives 3.5.
  const int first = std::min(std::max(0, round_no - (ENRAGE_START - 1)), ENRAGE_2_START - ENRAGE_START);
  const int second = std::max(0, round_no - (ENRAGE_2_START - 1));
  return 1.0 + ENRAGE_STEP * first + ENRAGE_2_STEP * second;
}

double ArenaRules::heal_multiplier(int round_no) {
  if (round_no == -1) {
    if (!active) return 1.0;
    round_no = round_number;
  }
  return round_no >= ENRAGE_2_START ? ENRAGE_2_HEAL_MULT : 1.0;
}

bool ArenaRules::is_over(int round_no) {
  if (round_no == -1) round_no = round_number;
  return round_no > ROUND_LIMIT;
}

double ArenaRules::wb_multiplier(bool attacker_is_enemy) {
  if (!attacker_is_enemy || wb_round <= 0) return 1.0;
  return 1.0 + WB_ENRAGE_STEP * std::max(0, wb_round - (WB_ENRAGE_START - 1));
}

}  // namespace torlune::data

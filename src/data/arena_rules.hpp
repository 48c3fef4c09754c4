#pragma once
// Round state of the running arena or world-boss fight and the enrage multipliers it gives.
// Static state: the arena rules set it around a fight, the battle driver updates the rounds.

namespace torlune::data {

class ArenaRules {
 public:
  static constexpr int ENRAGE_START = 10;
  static constexpr double ENRAGE_STEP = 0.1;
  static constexpr int ENRAGE_2_START = 20;
  static constexpr double ENRAGE_2_STEP = 0.25;
  static constexpr double ENRAGE_2_HEAL_MULT = 0.5;
  static constexpr int ROUND_LIMIT = 25;
  static constexpr int WB_ENRAGE_START = 8;
  static constexpr double WB_ENRAGE_STEP = 0.06;

  static inline bool active = false;
  static inline int round_number = 1;
  static inline int wb_round = 0;

  static void start();
  static void stop();
  // round_no -1 means round_number, and then 1.0 when no arena fight is active.
  static double damage_multiplier(int round_no = -1);
  static double heal_multiplier(int round_no = -1);
  // The round (or round_number for -1) is past the last round; ignores `active`.
  static bool is_over(int round_no = -1);
  // World-boss enrage for an attack by the enemy side; 1.0 for the heroes and when wb_round <= 0.
  static double wb_multiplier(bool attacker_is_enemy);
};

}  // namespace torlune::data

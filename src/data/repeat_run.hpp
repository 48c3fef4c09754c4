#pragma once
// A repeat run: one stage fought several times in a row on automatic play, the rewards of every
// round summed into one summary. Static state for the whole run of the program; the stage
// window starts it, the battle driver counts the rounds and shows the summary, then resets it.
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "data/stage_progress.hpp"

namespace torlune::data {

class RepeatRun {
 public:
  static constexpr int MAX_REPEAT = 10;
  // The largest sweep the stage window lets a premium player ask for.
  static constexpr int MAX_SWEEP = 20;

  static inline bool active = false;
  static inline std::string stage_id;
  static inline int total_rounds = 0;
  static inline int done_rounds = 0;
  // "defeat", "not enough stamina", "bag full", another lower-case error, or empty.
  static inline std::string stop_reason;
  static inline BattleRewards rewards = json::object();

  // Starts a run of `rounds` clamped to 1..MAX_REPEAT.
  static void start(std::string_view stage, int rounds);
  static void reset();
  static int remaining();
  // Counts one round and merges its rewards.
  static void add(const BattleRewards& round_rewards);
  // `total` with `one` added: the counts summed, the gear lists joined, the level and hero
  // taken over; an `error` in `one` is copied and nothing else of it is added.
  static BattleRewards merge(const BattleRewards& total, const BattleRewards& one);
  // The stop reason for a failed `begin` of the next round.
  static std::string stop_reason_for(std::string_view error);
  // "Rounds done: 3 / 10   (stopped: gear bag is full)", in the player's language.
  static std::string summary_line(int done, int planned, std::string_view reason);
};

}  // namespace torlune::data

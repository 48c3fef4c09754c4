#pragma once
// Awakening: Awaken Shards raise a copy's level cap by 10 a step, four steps at most. A step
// needs the copy at its current cap and an account cap at most 5 below the new cap.
#include <array>
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace torlune::data {

struct AwakenCheck {
  int steps = 0;         // steps now
  int cap = 0;           // cap now
  int next_cap = 0;      // cap after one more step
  int cost = 0;          // shards for that step (0 at four steps)
  int level = 1;         // copy level
  bool steps_ok = false; // fewer than four steps
  long long shards = 0;  // Awaken Shards held
  bool level_ok = false; // level at least the current cap
  int account_need = 0;  // next_cap - ACCOUNT_LEAD
  bool account_ok = false;
  bool shards_ok = false;
  bool ok = false;

  // The first failing check in the order the awakening refuses them: "awaken max",
  // "level too low", "account cap", "not enough shards"; empty when allowed.
  std::string reason() const;
  json to_json() const;
};

class AwakenRules {
 public:
  static constexpr int BASE_CAP = 10;
  static constexpr int STEP_LEVELS = 10;
  static constexpr std::array<int, 4> SHARD_COST{10, 20, 40, 80};
  static constexpr int MAX_SHARD_STEPS = 4;
  static constexpr std::string_view SHARD_ITEM = "awaken_shard";
  static constexpr int ACCOUNT_LEAD = 5;

  static int cap_of(int steps) { return BASE_CAP + STEP_LEVELS * steps; }
  // From the copy's steps and level, the shards held and the account cap.
  static AwakenCheck check(std::string_view copy_id);
  // The same check from given values.
  static AwakenCheck check_values(int steps, int level, long long shards, int account_cap);
};

}  // namespace torlune::data

#pragma once
// Stars per story stage, the unlock chain, and the two remote steps around a story fight:
// paying for the stage before it (`begin`) and recording the clear after a win (`record`).
//
// Signed in, the save's `stages` map is the only record of stars; signed out, the per-user file
// stage_progress.cfg (section "stars") is. The two are never merged.
//
// `begin` and `record` are tasks: a caller awaits them inside its own task (`co_await
// StageProgress::record(id, 3)`), which they suspend while a remote call or a retry wait is
// outstanding. The retry wait is real time, so the battle speed never shortens it.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "engine/task.hpp"

namespace torlune::data {

// The reward map of a recorded clear (and of the dungeon and tower finishes, the carry claim and
// the sweep): `gold`, `rubies`, `soul`, `stone`, `torlite`, `soul_fragment`, `awaken_shard`,
// `hero_shard`, `hero_shard_hero`, `exp`, `exp_total`, `level`, `level_up`, `new_stars`, `gear`,
// `hero`, `hero_copy`, `first`, `runs`, `error`; every key optional.
using BattleRewards = json;

struct BeginResult {
  bool ok = false;
  std::string error;
};

class StageProgress {
 public:
  static constexpr std::string_view PATH = "stage_progress.cfg";
  static constexpr std::string_view SECTION = "stars";
  static constexpr int MAX_STARS = 3;
  // Recording a clear repeats while the server says this (letter case as written)...
  static constexpr std::string_view TOO_FAST = "too fast";
  // ...at most this many times, this many real seconds apart.
  static constexpr int MAX_RETRIES = 6;
  static constexpr double RETRY_SECONDS = 2.0;
  // Build switch; off in every build.
  static constexpr bool UNLOCK_ALL_FOR_TESTING = false;
  static constexpr std::string_view UNLOCK_ALL_ARG = "--unlockall";

  // Set from the user's command line ("--unlockall"): every stage counts as unlocked.
  static inline bool unlock_all = false;
  static void apply_user_args(std::span<const std::string> args);

  // Takes the pending battle report (and empties it); null when none is pending. Installed by
  // the battle layer, which owns the report.
  static inline std::function<json()> take_pending_report;

  // 0..3, from the save signed in and from the file signed out.
  static int stars(std::string_view stage_id);
  // Pays for the stage when signed in; signed out answers ok and pays nothing.
  static engine::TaskOf<BeginResult> begin(std::string stage_id);
  // Records a won fight with 0..3 stars: the server's reward map, {error} or an empty map.
  static engine::TaskOf<BattleRewards> record(std::string stage_id, int new_stars);
  // The stage whose stars unlock this one; empty for the first stage and for ids that are not
  // "<chapter>-<stage>".
  static std::string previous_stage_id(std::string_view stage_id);
  static bool is_unlocked(std::string_view stage_id);

  // Points the level caps and the dungeon tier at these stars. Done once at start-up (and by
  // tests that reset those hooks).
  static void install_hooks();
};

}  // namespace torlune::data

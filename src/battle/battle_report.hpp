#pragma once
// The battle report a won fight hands to the mode that finishes it, the static holder where it
// waits until that call sends it, and the damage-meter rows of the result windows.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "data/hero_loadout.hpp"

namespace torlune::battle {

class BattleUnit;

struct BattleReportRecord {
  int v = 1;
  std::string stage;
  std::int64_t seed = 0;
  std::int64_t wall_ms = 0;
  int turns = 0;
  int hero_turns = 0;
  std::int64_t damage = 0;
  std::int64_t enemy_hp = 0;
  int waves = 0;
  int fallen = 0;
  bool hard = false;
  std::vector<std::string> team;
  int rounds = 0;
  json wb_log = json::array();  // world-boss fights: [hero id, slot, target index, think s, auto]
  std::string boss;
  int boss_level = 0;

  json to_json() const;
  // Back to a fresh record (the team list keeps its room).
  void clear();
};

class BattleReport {
 public:
  // The report of the last won fight waits until a finishing call takes it. It is held as its
  // record and turned into a map only when somebody reads it (an offline fight's is never sent).
  //
  // Clears the held report and answers the record to fill for the fight that just ended.
  static BattleReportRecord& fill_pending();
  // The pending report as a map; an empty map when nothing is pending.
  static const json& pending();
  // Puts a finished map in place of whatever was pending.
  static void set_pending(json report);
  static void clear_pending() { set_pending(json::object()); }
  // Takes the pending report and empties it (null when nothing is pending).
  static json take();

  // 3 when no hero fell, 2 for one, 1 for more; 0 on a loss.
  static int stars(bool won, int fallen);
  // Damage-meter rows of a squad: one per unit, the loadout's level (1 without one), `mvp` on
  // the first row with the best dealt + healed + 0.3 x taken.
  static std::vector<json> hero_rows(std::span<BattleUnit* const> squad,
                                     const std::vector<data::HeroLoadout>& loadouts = {});
  // Enemy rows: the best dealt + healed first (squad order on ties), at most 6, the first `mvp`.
  static std::vector<json> enemy_rows(std::span<BattleUnit* const> squad);
  // 1234567 -> "1,234,567"; "-" in front of a negative value.
  static std::string thousands(std::int64_t value);

 private:
  static inline BattleReportRecord _record;
  static inline bool _record_held = false;  // _record is the pending report, not _map
  static inline json _map = json::object();
};

}  // namespace torlune::battle

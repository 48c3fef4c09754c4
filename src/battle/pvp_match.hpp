#pragma once
// The two sides of a player-against-player match, filled by the arena rules before the battle
// scene loads and read by the battle driver to build both squads. Static state.
#include <array>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace torlune::battle {

// One hero as it fights in the arena. Stand-in for the arena rules' loadout record until that
// lands in the data layer; the fields are the ones the unit construction reads.
struct PvpLoadout {
  std::string hero_id;
  int slot = 0;                 // 0..5 in the 3/3 template
  int level = 1;
  std::array<int, 3> ups{};     // skill-ups of skills 1..3
  json items = json::array();   // gear pieces worn, tagged to the copy "pvp_<hero_id>"
};

class PvpMatch {
 public:
  static inline bool active = false;
  static inline std::vector<PvpLoadout> left;
  static inline std::vector<PvpLoadout> right;
  static inline bool arena = false;
  static inline double right_guild_bonus = 0.0;
  static inline bool left_won = false;
  static inline bool finished = false;

  static void start(std::vector<PvpLoadout> left_team, std::vector<PvpLoadout> right_team);
  // Empties both sides; `arena` and the guild bonus are cleared by whoever set them.
  static void stop();
};

}  // namespace torlune::battle

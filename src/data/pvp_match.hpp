#pragma once
// The two sides of a player-against-player match, filled by the arena rules before the battle
// scene loads and read by the battle driver to build both squads. Static state.
#include <vector>

#include "data/hero_loadout.hpp"

namespace torlune::data {

class PvpMatch {
 public:
  static inline bool active = false;
  static inline std::vector<data::HeroLoadout> left;
  static inline std::vector<data::HeroLoadout> right;
  static inline bool arena = false;
  static inline double right_guild_bonus = 0.0;
  static inline bool left_won = false;
  static inline bool finished = false;

  static void start(std::vector<data::HeroLoadout> left_team, std::vector<data::HeroLoadout> right_team);
  // Empties both sides; `arena` and the guild bonus are cleared by whoever set them.
  static void stop();
};

}  // namespace torlune::data

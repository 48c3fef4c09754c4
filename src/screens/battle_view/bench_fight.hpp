#pragma once
// The developers' busy fight, for reading a full field's cost: six heroes at level 60 (aiden,
// raina, lumi, vesper, sylvara, orrin) against one wave of six monsters of the same level,
// sturdier and softer-hitting than a stage's so that all twelve stay on the field for minutes,
// with no story. The benchmarks build it in process; `torlune --benchfight` opens it in the
// window. Nothing of it is written to the save.
#include <string_view>

#include "data/team_plan.hpp"

namespace torlune::screens {

struct BenchFight {
  static constexpr const char* HEROES[] = {"aiden", "raina", "lumi", "vesper", "sylvara", "orrin"};
  static constexpr const char* MONSTERS[] = {"rift_imp", "cursed_bunny", "storm_wolf",
                                             "tide_crab", "gale_owl",     "rift_warden"};
  static constexpr int LEVEL = 60;
  static constexpr double HP_MULT = 30, ATK_MULT = 0.25;

  // The fight's line-up: each hero's first copy ("aiden#1") on slots 0 to 5 in that order.
  static data::TeamAssignment line_up();
  // Makes the next opening of the battle scene this fight: the stage state of the data classes
  // (a mode fight "Bench" (in Thai "ทดสอบประสิทธิภาพ"), with the sturdiness above) and the story switched off.
  static void prepare();
  // Gives the six heroes of a signed-out run their copies at LEVEL (kept in memory only).
  static void level_offline_copies();
  // Puts the stage state back as a run starts it.
  static void clear();
};

}  // namespace torlune::screens

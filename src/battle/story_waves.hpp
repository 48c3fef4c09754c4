#pragma once
// The monsters of a story stage's waves, worked out once: every number and text a monster of a
// wave is built with depends only on the catalogue tables, the stage, the wave and a few tuning
// values (hard mode, the training lab's overrides, the player's language). The kept waves are
// found again by those inputs, so a change of any of them works the wave out anew.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/hero_data.hpp"
#include "data/wave_def.hpp"

namespace torlune::data {
struct MonsterDef;
}

namespace torlune::battle {

// A monster's record as the catalogue and the stage give it (before anything the fight adds).
struct PreparedMonster {
  data::HeroData record;
  const data::MonsterDef* def = nullptr;  // nullptr for an id the catalogue does not hold
};

// One wave: its definition, the level of its monsters, and (when kept) one record per unit.
struct PreparedWave {
  data::WaveDef wave;
  int level = 1;
  int wave_count = 0;  // waves of the stage
  std::vector<PreparedMonster> monsters;
};

class StoryWaves {
 public:
  // Works out one monster of `wave` (whose definition and level are filled in).
  using Prepare = std::function<PreparedMonster(std::string_view monster_id, const PreparedWave& wave)>;

  // The wave `index` of the story stage `stage_id` (not the dungeon), kept from before when
  // every input is the same, else prepared now and kept.
  static std::shared_ptr<const PreparedWave> get(std::string_view stage_id, int index, const Prepare& prepare);
  // Forgets every kept wave.
  static void clear();
  static std::size_t size();
};

}  // namespace torlune::battle

/*
 * Sets up a fixed six-against-six fight by writing the shared stage state that the battle scene
 * reads, so prepare() has to run before that scene opens, and clear() afterwards. The line-up and
 * the offline levelling build the same "#1" copy names, which is how the levels reach the heroes
 * placed in the slots.
 */
#include "screens/battle_view/bench_fight.hpp"

#include <string>

#include "backend/backend.hpp"
#include "core/json.hpp"
#include "data/stage_db.hpp"
#include "screens/kit/story/story_db.hpp"
#include "services/lang.hpp"

namespace torlune::screens {

data::TeamAssignment BenchFight::line_up() {
  data::TeamAssignment out;
  int slot = 0;
  for (const char* hero : HEROES) out[std::string(hero) + "#1"] = slot++;
  return out;
}

void BenchFight::prepare() {
  using data::StageDB;
  data::ModeFight fight;
  fight.name = services::Lang::t("Bench", "ทดสอบประสิทธิภาพ");
  fight.level = LEVEL;
  data::WaveDef wave;
  for (const char* monster : MONSTERS) wave.units.emplace_back(monster);
  fight.waves = {wave};
  StageDB::dungeon = fight;
  // Set before the overrides, which use it as their key; otherwise they would land on the previous
  // stage, where clear() does not erase them.
  StageDB::current_stage_id = std::string(StageDB::DUNGEON_ID);
  StageDB::hp_mult_override[StageDB::current_stage_id] = {HP_MULT, HP_MULT};
  StageDB::atk_mult_override[StageDB::current_stage_id] = ATK_MULT;
  StoryDB::set_story_switched_off(true);
}

void BenchFight::level_offline_copies() {
  auto& be = backend::Backend::instance();
  for (const char* hero : HEROES) {
    const std::string copy = std::string(hero) + "#1";
    be.set_offline_copy_level(copy, LEVEL);
    be.set_offline_skill_ups(copy, json::array({1, 1, 1}));
  }
}

void BenchFight::clear() {
  using data::StageDB;
  StageDB::hp_mult_override.erase(std::string(StageDB::DUNGEON_ID));
  StageDB::atk_mult_override.erase(std::string(StageDB::DUNGEON_ID));
  StageDB::dungeon = {};
  // Returns to a fixed stage, not to the one selected before prepare().
  StageDB::current_stage_id = "1-1";
  StoryDB::set_story_switched_off(false);
}

}  // namespace torlune::screens

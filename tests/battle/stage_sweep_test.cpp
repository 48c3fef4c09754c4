// Every story stage of chapters 1-3, normal and hard, fought headless on automatic play with all
// kits for 20 seeds each: every fight reaches a decision, and no turn hangs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/turn_manager.hpp"
#include "core/log.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "battle/sweep_services.hpp"

namespace torlune::battle {
namespace {

using test::SweepServices;

constexpr int SEEDS = 20;
// Battle seconds one turn may take at most (the longest action waits 2.1 s).
constexpr double LONGEST_TURN = 10.0;

TEST(StageSweepTest, EveryStoryStageReachesADecisionWithoutAStuckTurn) {
  core::set_log_quiet(true);
  data::TeamRoster::register_backend_rules();
  auto& be = backend::Backend::instance();
  be.reset();
  be.set_access_token("sweep");
  SweepServices services;
  std::uint32_t seed = 1;
  BattlePrototype::Config config;
  config.services = &services;
  config.args = BattleArgs({}, [&seed](std::string_view) { return std::to_string(seed); });
  engine::SceneTree tree;
  BattlePrototype::register_screen(tree, config);

  int fights = 0;
  int won = 0;
  long turns = 0;
  for (const auto& stage : data::StageDB::STAGES) {
    for (const bool hard : {false, true}) {
      const std::string id = hard ? data::StageDB::hard_id(stage.id) : std::string(stage.id);
      // Heroes at the stage's recommended level, so both outcomes occur.
      const int level = data::StageDB::recommended_level(id);
      be.set_hero_copies(test::sweep_hero_copies(level));
      for (int s = 0; s < SEEDS; ++s, ++seed) {
        services.second = s % 2 == 1;
        data::StageDB::current_stage_id = id;
        tree.change_screen(BattlePrototype::SCENE_NAME);
        tree.advance(0.0);
        auto* scene = static_cast<BattlePrototype*>(tree.current_screen());
        ASSERT_NE(scene, nullptr) << id;
        const BattleUnit* last_unit = nullptr;
        double turn_started = tree.game_time();
        double longest = 0.0;
        const bool decided = tree.run_until(
            [&] {
              const BattleUnit* active = scene->turn_manager().active_unit;
              if (active != last_unit) {
                last_unit = active;
                turn_started = tree.game_time();
              }
              longest = std::max(longest, tree.game_time() - turn_started);
              return scene->driver().outcome_done() || longest > LONGEST_TURN;
            },
            20000.0);
        ASSERT_TRUE(decided && scene->driver().outcome_done()) << id << " seed " << seed;
        ASSERT_LE(longest, LONGEST_TURN) << id << " seed " << seed;
        EXPECT_GT(scene->driver().turns(), 0) << id;
        won += scene->driver().awarded_stars() > 0 ? 1 : 0;
        turns += scene->driver().turns();
        ++fights;
      }
    }
  }
  EXPECT_EQ(fights, 36 * 2 * SEEDS);
  EXPECT_GT(turns, fights * 10L);  // real fights, not set-up failures
  std::printf("sweep: %d fights, %d won, %.1f turns per fight\n", fights, won, static_cast<double>(turns) / fights);
  EXPECT_GT(won, 0);
  EXPECT_LT(won, fights);  // some fights are lost: the monsters' kits bite
  be.reset();
  data::StageDB::current_stage_id = "1-1";
  core::set_log_quiet(false);
}

}  // namespace
}  // namespace torlune::battle

// The battle's default services finish mode fights through the modes' own rules.
#include <gtest/gtest.h>

#include "backend/backend.hpp"
#include "battle/battle_services.hpp"
#include "core/clock.hpp"
#include "data/arena_db.hpp"
#include "data/tower_db.hpp"
#include "data/task_runner.hpp"
#include "test_dir.hpp"

namespace torlune::battle {
namespace {

// The lost attempt goes first, while cleared is still 0; after the win it could not show whether a
// loss records floor 1.
TEST(ModeFinish, AWonTowerFloorIsRecordedOfflineAndALostOneIsNot) {
  test::TempUserDir dir;
  backend::Backend::instance().reset();
  core::set_unix_time_override(1.9e9);
  test::TaskRunner run;
  BattleServices& services = BattleServices::defaults();
  data::TowerDb::current_floor = 1;
  EXPECT_TRUE(run(services.finish_tower(false, 1)).empty());
  EXPECT_EQ(run(data::TowerDb::fetch_info()).cleared, 0);
  run(services.finish_tower(true, 1));
  EXPECT_EQ(run(data::TowerDb::fetch_info()).cleared, 1);
  // The override outlives the test, so it is cleared here; a failed EXPECT above does not return
  // early and still reaches this line.
  core::set_unix_time_override(std::nullopt);
}

TEST(ModeFinish, ArenaReportOfflineMovesTheLocalRating) {
  test::TempUserDir dir;
  backend::Backend::instance().reset();
  test::TaskRunner run;
  // The opponent is static, so values left by another test are wiped first.
  data::ArenaDB::opponent = {};
  data::ArenaDB::opponent.bot = true;
  data::ArenaDB::opponent.rating = 1000;
  const json r = run(BattleServices::defaults().arena_report(true));
  // 1008 less 8 gives 1000 before the report, level with the opponent.
  EXPECT_EQ(r["change"], 8);
  EXPECT_EQ(r["rating"], 1008);
}

}  // namespace
}  // namespace torlune::battle

// Kept story waves: found again only for the very inputs they were worked out from.
#include "battle/story_waves.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/monster_rules.hpp"
#include "data/stage_db.hpp"
#include "data/stage_state_guard.hpp"
#include "data/team_roster.hpp"
#include "data/tr.hpp"

namespace torlune::battle {
namespace {

using data::MonsterRules;
using data::StageDB;

// Proves by pointer identity and by a counter that a kept wave is reused. The tests fetch waves
// through get(), whose callback stands in for the real preparation of monsters and counts its own
// runs. An equal pointer with an unmoved counter therefore means a kept wave, while a different
// pointer means one worked out anew. The store and the roster's multiplier are static, so both are
// put back before and after each test.
class StoryWavesTest : public test::StageStateTest {
 protected:
  void SetUp() override {
    StageStateTest::SetUp();
    StoryWaves::clear();
    data::TeamRoster::sim_mult = 1.0;
  }
  void TearDown() override {
    StoryWaves::clear();
    data::TeamRoster::sim_mult = 1.0;
    StageStateTest::TearDown();
  }

  // The callback runs once for each unit of a wave being worked out, not once per wave. It writes
  // the unit id and the wave's level into the record, so a test can trace each monster back to its
  // input.
  std::shared_ptr<const PreparedWave> get(std::string_view stage, int index) {
    return StoryWaves::get(stage, index, [this](std::string_view id, const PreparedWave& wave) {
      ++prepared;
      PreparedMonster m;
      m.record.hero_id = std::string(id);
      m.record.base_max_hp = wave.level;
      return m;
    });
  }

  int prepared = 0;
};

TEST_F(StoryWavesTest, AWaveIsWorkedOutOnceWithTheStagesUnitsAndLevel) {
  const auto first = get("1-4", 1);
  const data::WaveDef def = StageDB::wave("1-4", 1);
  ASSERT_EQ(first->monsters.size(), def.units.size());
  EXPECT_EQ(prepared, static_cast<int>(def.units.size()));
  EXPECT_EQ(first->wave, def);
  EXPECT_EQ(first->level, StageDB::wave_level("1-4", 1));
  EXPECT_EQ(first->wave_count, StageDB::wave_count("1-4"));
  for (std::size_t i = 0; i < def.units.size(); ++i) EXPECT_EQ(first->monsters[i].record.hero_id, def.units[i]);

  EXPECT_EQ(get("1-4", 1), first);
  EXPECT_EQ(prepared, static_cast<int>(def.units.size()));
  // Another wave or stage is a wave of its own.
  EXPECT_NE(get("1-4", 0), first);
  // The id "11-4" ends in "1-4", so a match on part of the id would wrongly find the first wave.
  EXPECT_NE(get("11-4", 1), first);
  EXPECT_EQ(StoryWaves::size(), 3u);
}

TEST_F(StoryWavesTest, AChangedInputWorksTheWaveOutAnewAndTheOldOneComesBackWithIt) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
  };
  // Each row must undo its own change completely, since the next row starts from the same plain
  // inputs and the same store.
  const Case cases[] = {
      {"language", [] { data::set_language("th"); }, [] { data::set_language("en"); }},
      {"hard mode", [] { StageDB::hard = true; }, [] { StageDB::hard = false; }},
      {"power", [] { StageDB::power_override["1-4"] = 2.0; }, [] { StageDB::power_override.clear(); }},
      {"health", [] { StageDB::hp_mult_override["1-4"] = {1.0, 3.0}; }, [] { StageDB::hp_mult_override.clear(); }},
      {"attack", [] { StageDB::atk_mult_override["1-4"] = 1.5; }, [] { StageDB::atk_mult_override.clear(); }},
      {"hard boost", [] { StageDB::hard_boost_override["1-4"] = 1.5; }, [] { StageDB::hard_boost_override.clear(); }},
      {"boost scale", [] { StageDB::atk_boost_scale = 0.5; }, [] { StageDB::atk_boost_scale = 1.0; }},
      {"margin", [] { MonsterRules::margin_override["1-4"] = 1.3; }, [] { MonsterRules::margin_override.clear(); }},
      {"rules boost", [] { MonsterRules::boost_override["1-4"] = 1.3; }, [] { MonsterRules::boost_override.clear(); }},
      {"simulator", [] { data::TeamRoster::sim_mult = 1.1; }, [] { data::TeamRoster::sim_mult = 1.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kept = get("1-4", 0);
    const int before = prepared;
    c.change();
    const auto changed = get("1-4", 0);
    EXPECT_NE(changed, kept);
    EXPECT_GT(prepared, before);
    EXPECT_EQ(get("1-4", 0), changed);
    c.undo();
    const int after = prepared;
    // The very first pointer comes back without a new preparation, so a change adds an entry
    // beside the old one instead of replacing it.
    EXPECT_EQ(get("1-4", 0), kept);
    EXPECT_EQ(prepared, after);
  }
  // An override of another stage changes nothing here.
  const auto kept = get("1-4", 0);
  StageDB::power_override["1-5"] = 2.0;
  MonsterRules::margin_override["1-5"] = 2.0;
  EXPECT_EQ(get("1-4", 0), kept);
}

TEST_F(StoryWavesTest, AWaveInUseOutlivesAClearedStore) {
  const auto kept = get("1-4", 2);
  StoryWaves::clear();
  EXPECT_EQ(StoryWaves::size(), 0u);
  ASSERT_FALSE(kept->monsters.empty());
  EXPECT_EQ(kept->monsters.front().record.hero_id, StageDB::wave("1-4", 2).units.front());
  // The old wave is still held here, so its address can't be reused and a different pointer does
  // prove a new wave.
  EXPECT_NE(get("1-4", 2), kept);
}

}  // namespace
}  // namespace torlune::battle

/*
 * Exercises the daily dungeon from its static tables up to full runs, first offline and then
 * against a fake server. A run goes through start() and finish(), and both leave the current day's
 * record in the static DungeonDB::info, which the tests read afterwards. Offline, the wins are
 * counted per day in a file on the device; signed in, the counts come from the server's replies
 * and that file is not created. prepare() takes another path: it fills the shared StageDB::dungeon
 * record that describes the fight, with a monster level derived from the saved team.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/dungeon_db.hpp"
#include "data/level_caps.hpp"
#include "data/mode_state.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"

using namespace torlune;
using namespace torlune::data;
using test::FakeReply;
using test::rpc;

namespace {

TEST(DungeonDbTest, TablesFollowTheElementOrder) {
  ASSERT_EQ(DungeonDB::DUNGEONS.size(), DungeonDB::ELEMENTS.size());
  // DUNGEONS and ELEMENTS are matched by index, so a new element needs its entry at the same place
  // in both. row() must return the address inside DUNGEONS, not a copy; its lookup is
  // case-sensitive and gives null for an unknown name.
  for (size_t i = 0; i < DungeonDB::ELEMENTS.size(); ++i) {
    EXPECT_EQ(DungeonDB::DUNGEONS[i].element, DungeonDB::ELEMENTS[i]);
    EXPECT_EQ(DungeonDB::row(DungeonDB::ELEMENTS[i]), &DungeonDB::DUNGEONS[i]);
  }
  const DungeonRow* water = DungeonDB::row("water");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(std::string(water->name.en), "Water Dungeon");
  EXPECT_EQ(water->boss, "abyss_kraken");
  EXPECT_EQ(DungeonDB::row("Fire"), nullptr);
  EXPECT_EQ(DungeonDB::row(""), nullptr);
}

TEST(DungeonDbTest, BracketsAndShownRewards) {
  struct Case {
    int level;
    int bracket;
  };
  // A bracket spans ten levels, (level - 1) / 10 + 1, so 25 gives 24 / 10 + 1 = 3 and 55 gives 6.
  // Levels below 1 count as level 1.
  const Case cases[] = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {25, 3}, {0, 1}, {-7, 1}, {55, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(DungeonDB::bracket_of(c.level), c.bracket);
  }
  EXPECT_EQ(DungeonDB::gold_per_run(DungeonDB::bracket_of(25)), 3000);
  EXPECT_EQ(DungeonDB::soul_per_run(DungeonDB::bracket_of(25)), 150);
}

// Counts anywhere in the int range: the runs left are their difference held within 0..INT_MAX,
// never an overflow.
TEST(DungeonDbTest, RunsLeftOfAnyCounts) {
  struct Case {
    int limit, used, left;
  };
  // INT32_MAX - INT32_MIN is 4294967295, which does not fit an int, so the subtraction has to be
  // done in a wider type before it is clamped.
  const Case cases[] = {{3, 1, 2},          {3, 5, 0},          {INT32_MAX, -1, INT32_MAX}, {INT32_MAX, INT32_MIN, INT32_MAX},
                        {INT32_MIN, 0, 0}, {INT32_MIN, INT32_MAX, 0}};
  for (const Case& c : cases) {
    const DungeonInfo i = DungeonInfo::from_json({{"runs_limit", c.limit}, {"runs_used", c.used}});
    EXPECT_EQ(i.runs_left(), c.left) << c.limit << " - " << c.used;
  }
}

TEST(DungeonDbTest, TierTwoTakesFourHeroesAndPaysFiveShards) {
  DungeonDB::tier_source = [] { return 2; };
  EXPECT_EQ(DungeonDB::hero_count(), 4);
  EXPECT_EQ(DungeonDB::shards_per_run(), 5);
  EXPECT_EQ(StageDB::hero_limit("dungeon"), 4);
  // tier_source is static and would keep tier 2 for later tests. The checks above are EXPECTs, so
  // a failing one does not skip this reset; without a source the tier is 1 again and a run pays 4
  // shards.
  DungeonDB::tier_source = nullptr;
  EXPECT_EQ(DungeonDB::shards_per_run(), 4);
}

class DungeonModeTest : public test::ModeOfflineTest {
 protected:
  ModeStart start() { return run(DungeonDB::start()); }
  json finish() { return run(DungeonDB::finish()); }
  // Loads the file afresh to see what was really saved, not what DungeonDB::info holds in memory.
  // The day number is the key in the "usage" section, and a day without an entry reads as 0.
  static int stored_runs(int day) {
    core::ConfigFile f;
    f.load(core::user_path(DungeonDB::LOCAL_PATH));
    return static_cast<int>(core::to_int(f.get_value("usage", std::to_string(day), 0)));
  }
};

TEST_F(DungeonModeTest, TierTwoOnceHardStageTwelveHasAStar) {
  EXPECT_EQ(DungeonDB::tier(), 1);  // stage progress points the tier at its stars
  // tier() was already called once above, so the second answer has to follow the newly saved star
  // and not a remembered tier.
  core::ConfigFile stars;
  stars.set_value("stars", "11-12", 1);
  stars.save(core::user_path("stage_progress.cfg"));
  EXPECT_EQ(DungeonDB::tier(), 2);
  EXPECT_EQ(DungeonDB::hero_count(), 4);
}

TEST_F(DungeonModeTest, OfflineRecordOfTheDay) {
  // At 18:00 Thai time six hours of the day remain, hence resets_in = 86400 - 64800 = 21600
  // seconds.
  set_thai_time(20000, 18 * 3600);
  const DungeonInfo info = run(DungeonDB::fetch_info());
  EXPECT_EQ(info.day, 20000);
  EXPECT_EQ(info.element, "fire");
  EXPECT_EQ(info.next_element, "wind");
  EXPECT_EQ(info.runs_used, 0);
  EXPECT_EQ(info.runs_limit, 3);
  EXPECT_EQ(info.level, 1);
  EXPECT_EQ(info.bracket, 1);
  EXPECT_FALSE(info.premium);
  EXPECT_EQ(info.resets_in, 6 * 3600);
  EXPECT_TRUE(info.offline);
  EXPECT_EQ(DungeonDB::info, info);
}

TEST_F(DungeonModeTest, ThreeWonRunsADayOffline) {
  set_thai_time(20000, 9 * 3600);
  for (int won = 0; won < 3; ++won) {
    SCOPED_TRACE(won);
    ASSERT_TRUE(start().ok);
    // Two starts and one finish in each pass raise the count by one, because offline it is
    // finish() that counts the run. After the passes 2, 1 and 0 runs are left.
    ASSERT_TRUE(start().ok);  // a lost run (started, never finished) is not counted
    EXPECT_TRUE(finish().empty());
    EXPECT_EQ(DungeonDB::info.runs_used, won + 1);
    EXPECT_EQ(DungeonDB::info.runs_left(), 2 - won);
  }
  const ModeStart fourth = start();
  EXPECT_FALSE(fourth.ok);
  EXPECT_EQ(fourth.error, "no dungeon runs left");
  // The refused start leaves the saved count at 3.
  EXPECT_EQ(stored_runs(20000), 3);

  set_thai_time(20001, 1);  // a new Thai day starts at 0
  // Counts are kept by day, so day 20001 has no entry yet. start() refreshes DungeonDB::info by
  // itself; no fetch_info() is needed to see the new element and count.
  EXPECT_TRUE(start().ok);
  EXPECT_EQ(DungeonDB::info.runs_used, 0);
  EXPECT_EQ(DungeonDB::info.element, DungeonDB::element_on(20001));
}

TEST_F(DungeonModeTest, UnreadableRunCountsDoNotBlockOrCrash) {
  set_thai_time(20000);
  // Text where a number belongs, and a negative number, both count as 0 runs used, so a damaged
  // file leaves the full three runs.
  core::write_file_atomic(core::user_path(DungeonDB::LOCAL_PATH), "[usage]\n20000=\"lots\"\n");
  EXPECT_EQ(run(DungeonDB::fetch_info()).runs_used, 0);
  core::write_file_atomic(core::user_path(DungeonDB::LOCAL_PATH), "[usage]\n20000=-5\n");
  EXPECT_EQ(run(DungeonDB::fetch_info()).runs_used, 0);
  EXPECT_TRUE(start().ok);
  // A count at the top of the range stays there when a run is counted.
  core::write_file_atomic(core::user_path(DungeonDB::LOCAL_PATH), "[usage]\n20000=2147483647\n");
  // One more than 2147483647 does not fit an int, and a negative count would be read as 0 and hand
  // back all runs of the day.
  EXPECT_TRUE(finish().empty());
  EXPECT_EQ(stored_runs(20000), INT32_MAX);
  EXPECT_EQ(DungeonDB::info.runs_left(), 0);
}

TEST_F(DungeonModeTest, PrepareAFireRun) {
  // The level passed in sets the bracket, 25 giving 3, while the monsters' level comes from the
  // team and is 10 here. The power is built from that second level.
  DungeonDB::prepare("fire", 25);
  const ModeFight& f = StageDB::dungeon;
  EXPECT_EQ(StageDB::current_stage_id, "dungeon");
  EXPECT_EQ(f.name, "Fire Dungeon");
  EXPECT_EQ(f.element, "fire");
  EXPECT_EQ(f.level, 10);  // offline copies at awakening 0: cap 10
  EXPECT_EQ(f.bracket, 3);
  EXPECT_EQ(f.bg, "Dungeon_Fire.png");
  EXPECT_EQ(f.lane_top, 372.0);
  EXPECT_DOUBLE_EQ(*f.power, TeamRoster::level_factor(10) * 1.2);
  EXPECT_EQ(f.stat_mult, 1.2);
  EXPECT_FALSE(f.is_tower());
  EXPECT_FALSE(f.is_world_boss());
  const std::vector<WaveDef> waves = {
      {{"cinder_lizard", "ember_kobold"}, "", {}},
      {{"cinder_lizard", "ember_kobold", "cinder_lizard"}, "", {}},
      {{"ember_drake", "cinder_lizard", "ember_kobold"}, "1/2", {0, 1, 2}},
  };
  EXPECT_EQ(f.waves, waves);
  EXPECT_EQ(StageDB::team_key("dungeon"), "dungeon");

  // The language has to change before prepare(), which stores the finished name in the record
  // instead of looking it up when it is shown.
  set_language("th");
  DungeonDB::prepare("dark", 1);
  EXPECT_EQ(StageDB::dungeon.name, "ดันเจี้ยนมืด");
  EXPECT_EQ(StageDB::dungeon.waves[2].units[0], "nightmare_stag");
}

TEST_F(DungeonModeTest, TowerRecordIsReplacedByTheDungeons) {
  // Preparing a tower fight first fills tower_floor in the same shared record. prepare() must
  // clear such fields too, or the dungeon would still pass for a tower.
  TowerDb::prepare(20);
  DungeonDB::prepare("water", 1);
  EXPECT_FALSE(StageDB::dungeon.is_tower());
  EXPECT_FALSE(StageDB::dungeon.tower_floor.has_value());
  EXPECT_EQ(StageDB::dungeon.waves.size(), 3u);
  EXPECT_EQ(StageDB::team_key("dungeon"), "dungeon");
}

TEST_F(DungeonModeTest, UnknownElementGivesTodaysDungeon) {
  set_thai_time(20004);  // light
  // An element that is not in the table is replaced before the record is built, so the given text
  // reaches neither the element nor the background's file name.
  DungeonDB::prepare("../../secret", 1);
  EXPECT_EQ(StageDB::dungeon.element, "light");
  EXPECT_EQ(StageDB::dungeon.bg, "Dungeon_Light.png");
}

// Monster level: the level cap of the strongest copy the team brings, within the account cap.
TEST_F(DungeonModeTest, MonsterLevelFollowsTheStrongestCopy) {
  auto& be = backend::Backend::instance();
  struct Case {
    const char* what;
    const char* starred;  // the stage whose star sets the account cap ("" for 10)
    std::vector<std::pair<const char*, int>> team;  // copy -> awakening steps
    int level;
  };
  // The result is the smaller of the account cap and the highest cap among the team's copies. In
  // the first case aiden#1 alone would give 10, but raina#1 lifts it to 20.
  const Case cases[] = {
      {"caps 10 and 20 under an account cap of 20", "11-6", {{"aiden#1", 0}, {"raina#1", 2}}, 20},
      {"account cap 15 cuts a cap of 20", "1-12", {{"aiden#1", 1}}, 15},
      {"account cap 25 and two awakenings", "11-12", {{"aiden#1", 2}, {"raina#1", 1}}, 25},
      {"only awakening 0", "11-6", {{"aiden#1", 0}}, 10},
      {"account cap 10 holds every copy at 10", "", {{"aiden#1", 4}}, 10},
      {"keys that are not copies count for nothing", "11-6", {{"ghost#1", 4}}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Just the case's own stage reports a star; with the empty name no real stage has one, which
    // leaves the account cap at 10.
    LevelCaps::set_stars_source([&](std::string_view stage) {
      return stage == c.starred ? 1 : 0;
    });
    // The reset comes before the awakening steps are set, so that a case does not start with the
    // steps of the one before.
    be.reset();
    TeamAssignment team;
    int slot = 0;
    for (auto [copy, steps] : c.team) {
      team[copy] = slot++;
      be.set_offline_awaken(copy, steps);
    }
    TeamPlan::save_stage("dungeon", team);
    EXPECT_EQ(DungeonDB::monster_level(), c.level);
  }
}

TEST_F(DungeonModeTest, PlayerWithoutHeroesFightsLevelTen) {
  scope.sign_in({{"player", {{"level", 30}}}}, json::array());
  // A star on every stage rules out the account cap as the limit, so the 10 comes from the empty
  // hero list even though the player is level 30.
  LevelCaps::set_stars_source([](std::string_view) { return 1; });
  EXPECT_EQ(DungeonDB::monster_level(), 10);
  EXPECT_EQ(DungeonDB::account_level(), 30);
}

// ---- signed in ---------------------------------------------------------------------------------

class DungeonServerTest : public test::ModeNetTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, as the replies are registered on its server.
    // pending_report supplies the body that finish() sends, and the ensure_player reply is the
    // save loaded after a paid run.
    ModeNetTest::SetUp();
    ModeCalls::pending_report = [] { return json{{"won", true}, {"rounds", 4}}; };
    net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"level", 21}}}}));
  }
};

TEST_F(DungeonServerTest, StartsAndFinishesThroughTheServer) {
  const json day = {{"day", 20454}, {"element", "dark"}, {"runs_used", 1}, {"runs_limit", 5}, {"premium", true}};
  net.server.on("POST", rpc("get_dungeon_info"), FakeReply::json(200, day));
  const DungeonInfo info = run(DungeonDB::fetch_info());
  EXPECT_EQ(info.element, "dark");
  EXPECT_EQ(info.runs_left(), 4);
  EXPECT_TRUE(info.premium);
  EXPECT_FALSE(info.offline);

  // The server's message comes back as the error in lower case.
  net.server.on("POST", rpc("start_dungeon"), FakeReply::json(400, {{"message", "No Dungeon Runs left today"}}));
  const ModeStart refused = run(DungeonDB::start());
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "no dungeon runs left today");

  net.server.on("POST", rpc("start_dungeon"), FakeReply::json(200, {{"runs_used", 2}, {"runs_limit", 5}}));
  EXPECT_TRUE(run(DungeonDB::start()).ok);
  EXPECT_EQ(DungeonDB::info.runs_used, 2);

  // The caller gets the reply whole, while its nested "info" part updates DungeonDB::info. A paid
  // finish then loads the save again, once.
  const json paid = {{"awaken_shard", 4}, {"gold", 3000}, {"info", {{"runs_used", 3}, {"runs_limit", 5}}}};
  net.server.on("POST", rpc("finish_dungeon"), FakeReply::json(200, paid));
  EXPECT_EQ(run(DungeonDB::finish()), paid);
  EXPECT_EQ(DungeonDB::info.runs_used, 3);
  EXPECT_EQ(net.requests_to(rpc("finish_dungeon")).back().json_body(),
            (json{{"p_report", {{"won", true}, {"rounds", 4}}}}));
  EXPECT_EQ(net.requests_to(rpc("ensure_player")).size(), 1u);
  EXPECT_EQ(DungeonDB::account_level(), 21);  // the reloaded save
  // Signed in, nothing is counted on the device.
  EXPECT_FALSE(std::filesystem::exists(core::user_path(DungeonDB::LOCAL_PATH)));
}

TEST_F(DungeonServerTest, FailuresFallBackOrAnswerAnError) {
  net.server.on("POST", rpc("get_dungeon_info"), FakeReply::drop());
  EXPECT_TRUE(run(DungeonDB::fetch_info()).offline);

  // A refused finish turns the server's short message into a sentence for the player, is sent
  // once, and does not load the save again because nothing was paid.
  net.server.on("POST", rpc("finish_dungeon"), FakeReply::json(400, {{"message", "battle not verified"}}));
  EXPECT_EQ(run(DungeonDB::finish()),
            (json{{"error", "The battle result could not be verified. Please try the stage again."}}));
  EXPECT_EQ(net.requests_to(rpc("finish_dungeon")).size(), 1u);  // no retries
  EXPECT_TRUE(net.requests_to(rpc("ensure_player")).empty());
}

}  // namespace

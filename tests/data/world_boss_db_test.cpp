/*
 * Checks the weekly world boss from reading its info to reporting an attempt.
 * WorldBossInfo::from_json accepts odd answers by falling back to defaults, and the result sits in
 * the static WorldBossDb::info. From there start() hands the boss level to prepare() and the
 * attempt number to finish(), so the three run in that order. Signed out, the week's boss can be
 * shown but not fought.
 */
#include <gtest/gtest.h>

#include "data/mode_state.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "data/world_boss_db.hpp"

using namespace torlune;
using namespace torlune::data;
using test::FakeReply;
using test::rpc;

namespace {

class WorldBossOfflineTest : public test::ModeOfflineTest {};

TEST_F(WorldBossOfflineTest, BossLevelFallsBackToTwenty) {
  struct Case {
    json info;
    int level;
  };
  // A missing, zero, negative or unreadable level gives 20, while a number written as text, such
  // as "28", is still read.
  const Case cases[] = {
      {json::object(), 20},
      {{{"boss_level", 0}}, 20},
      {{{"boss_level", -3}}, 20},
      {{{"boss_level", "x"}}, 20},
      {{{"boss_level", 35}}, 35},
      {{{"boss_level", "28"}}, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info.dump());
    WorldBossDb::info = WorldBossInfo::from_json(c.info);
    EXPECT_EQ(WorldBossDb::boss_level(), c.level);
  }
}

TEST_F(WorldBossOfflineTest, OfflineInfoShowsTheWeeksTitan) {
  set_thai_time(20003 + 3, 10 * 3600);  // Thursday of the week starting on day 20003
  const WorldBossInfo info = run(WorldBossDb::fetch_info());
  EXPECT_TRUE(info.offline);
  EXPECT_EQ(info.element, WorldBossDb::element_of_week(20003));
  EXPECT_EQ(info.boss, "world_titan");
  EXPECT_EQ(info.boss_level, 20);
  EXPECT_EQ(info.rounds, 30);
  EXPECT_EQ(info.tries_limit, 3);
  EXPECT_EQ(info.tries_used, 0);
  EXPECT_TRUE(info.can_fight());
  // Day 20006 at 10:00 lies four days minus ten hours before the next Monday, day 20010.
  EXPECT_EQ(info.resets_in, 4 * 86400 - 10 * 3600);
  EXPECT_TRUE(info.error.empty());
  for (auto e : DungeonDB::ELEMENTS) EXPECT_EQ(WorldBossDb::boss_of(e), "world_titan");
}

TEST_F(WorldBossOfflineTest, SignedOutCannotStart) {
  const ModeStart s = run(WorldBossDb::start());
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.error, "sign in");
  // A refused start leaves the stage and the fight record untouched. The tower, by contrast, can
  // be started signed out.
  EXPECT_TRUE(StageDB::dungeon.empty());
  EXPECT_EQ(StageDB::current_stage_id, "1-1");
}

TEST_F(WorldBossOfflineTest, TitanFightRecord) {
  // Level 0 is not usable, so the record below falls back to level 20, and the power is worked out
  // from that level.
  WorldBossDb::info.boss_level = 0;
  WorldBossDb::prepare("water");
  const ModeFight& f = StageDB::dungeon;
  EXPECT_EQ(StageDB::current_stage_id, "dungeon");
  EXPECT_EQ(f.name, "World Boss");
  EXPECT_EQ(f.element, "water");
  EXPECT_EQ(f.level, 20);
  EXPECT_EQ(f.bracket, 1);
  EXPECT_EQ(f.bg, "Dungeon_Water.png");
  EXPECT_EQ(f.lane_top, 372.0);
  EXPECT_DOUBLE_EQ(*f.power, TeamRoster::level_factor(20));
  EXPECT_EQ(f.stat_mult, 1.0);
  EXPECT_TRUE(f.is_world_boss());
  EXPECT_FALSE(f.is_tower());
  EXPECT_EQ(f.boss_hp, 2000000000);
  EXPECT_EQ(f.atk_mult, 0.4);
  EXPECT_EQ(f.boss_scale, 1.0);               // the titan's own size
  EXPECT_FALSE(f.boss_shift.has_value());     // and no offset
  ASSERT_EQ(f.waves.size(), 1u);
  EXPECT_EQ(f.waves[0], (WaveDef{{"world_titan"}, "1/2", {0}}));
  EXPECT_EQ(StageDB::team_key("dungeon"), "worldboss");
  // The world boss has a team of its own with up to six heroes, kept apart from the tower's team
  // although both use the stage id "dungeon".
  EXPECT_EQ(StageDB::hero_limit("dungeon"), 6);

  set_language("th");
  WorldBossDb::prepare("nonsense");  // an unknown element gives the week's
  EXPECT_EQ(StageDB::dungeon.name, "บอสโลก");
  EXPECT_EQ(StageDB::dungeon.element, WorldBossDb::element_of_week(WorldBossDb::week_start_day()));
}

// Counts anywhere in the int range: the tries left are their difference held within 0..INT_MAX,
// never an overflow.
TEST(WorldBossInfoTest, TriesLeftOfAnyCounts) {
  struct Case {
    int limit, used, left;
  };
  // 3 - 1 leaves 2. INT32_MAX - (-1) is one more than an int can hold and stops at INT32_MAX.
  // INT32_MIN - INT32_MAX is far below zero and becomes 0, so no fight is allowed.
  const Case cases[] = {{3, 1, 2}, {INT32_MAX, -1, INT32_MAX}, {INT32_MAX, INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX, 0}};
  for (const Case& c : cases) {
    const WorldBossInfo i = WorldBossInfo::from_json({{"tries_limit", c.limit}, {"tries_used", c.used}});
    EXPECT_EQ(i.tries_left(), c.left) << c.limit << " - " << c.used;
    EXPECT_EQ(i.can_fight(), c.left > 0);
  }
}

TEST(WorldBossInfoTest, OddAnswersReadWithDefaults) {
  // Fields of the wrong type are replaced by empty ones of the expected type: the text in tiers
  // becomes an array, the array in daily an object. Using 5 of 2 tries leaves 0, not -3.
  const WorldBossInfo i = WorldBossInfo::from_json(
      {{"tiers", "many"}, {"daily", json::array()}, {"rank_rewards", {{{"rank_from", 1}}}}, {"tries_limit", 2},
       {"tries_used", 5}});
  EXPECT_TRUE(i.open);  // true when absent
  EXPECT_EQ(i.tiers, json::array());
  EXPECT_EQ(i.daily, json::object());
  EXPECT_EQ(i.rank_rewards.size(), 1u);
  EXPECT_EQ(i.tries_left(), 0);
  EXPECT_FALSE(i.can_fight());
  // Three tries are left here, but a closed boss cannot be fought: both conditions must hold.
  EXPECT_FALSE(WorldBossInfo::from_json({{"tries_limit", 3}, {"open", false}}).can_fight());
}

// ---- signed in ---------------------------------------------------------------------------------

class WorldBossServerTest : public test::ModeNetTest {
 protected:
  void SetUp() override {
    ModeNetTest::SetUp();
    ModeCalls::pending_report = [] { return json{{"damage", 123456}}; };
    net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"level", 12}}}}));
  }
};

TEST_F(WorldBossServerTest, FailedReadLeavesOnlyTheError) {
  net.server.on("POST", rpc("wb_get"), FakeReply::json(400, {{"message", "wb closed"}}));
  const WorldBossInfo info = run(WorldBossDb::fetch_info());
  EXPECT_EQ(info.error, "The world boss is not open right now.");
  EXPECT_FALSE(info.offline);  // no offline stand-in when signed in
  EXPECT_TRUE(info.element.empty());
  // The failed answer is stored as well as returned, so readers of the shared info see the same
  // error.
  EXPECT_EQ(WorldBossDb::info, info);
}

TEST_F(WorldBossServerTest, StartSpendsATryAndFinishSendsTheAttempt) {
  net.server.on("POST", rpc("wb_start"), FakeReply::json(400, {{"message", "WB No Tries"}}));
  EXPECT_EQ(run(WorldBossDb::start()).error, "wb no tries");

  net.server.on("POST", rpc("wb_start"),
                FakeReply::json(200, {{"attempt", 77}, {"element", "dark"}, {"boss_level", 31}, {"tries_used", 1}}));
  ASSERT_TRUE(run(WorldBossDb::start()).ok);
  // The attempt number is kept in the shared info. finish() takes no argument and sends it from
  // there, together with the report.
  EXPECT_EQ(WorldBossDb::info.attempt, 77);
  // The element and the level both come from the start answer: dark picks the background and 31
  // replaces the fallback level of 20.
  WorldBossDb::prepare(WorldBossDb::info.element);
  EXPECT_EQ(StageDB::dungeon.level, 31);
  EXPECT_EQ(StageDB::dungeon.bg, "Dungeon_Dark.png");

  const json result = {{"damage", 123456}, {"best", 200000}, {"is_best", false}, {"rank", 4},
                       {"daily", {{"gold", 500}, {"soul", 50}, {"stone", 1}}}};
  net.server.on("POST", rpc("wb_finish"), FakeReply::json(200, result));
  EXPECT_EQ(run(WorldBossDb::finish()), result);
  EXPECT_EQ(net.requests_to(rpc("wb_finish")).back().json_body(),
            (json{{"p_attempt", 77}, {"p_report", {{"damage", 123456}}}}));
  // The save is reloaded once, for the finished fight; neither of the two starts asked for it.
  EXPECT_EQ(net.requests_to(rpc("ensure_player")).size(), 1u);
}

TEST_F(WorldBossServerTest, FinishWithoutAnAttemptAndItsFailures) {
  // With no attempt in the info, finish() still sends its report, under attempt number 0.
  WorldBossDb::info = WorldBossInfo::from_json({{"element", "fire"}});  // no attempt
  struct Case {
    const char* what;
    FakeReply reply;
    json answer;
  };
  const Case cases[] = {
      {"error in the map", FakeReply::json(200, {{"error", "wb no attempt"}}),
       {{"error", "This fight was not started properly, so the score was not counted."}}},
      {"refused", FakeReply::json(400, {{"message", "wb report refused"}}),
       {{"error", "The fight could not be verified, so the score was not counted."}}},
      {"connection dropped", FakeReply::drop(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = net.requests_to(rpc("wb_finish")).size();
    net.server.on("POST", rpc("wb_finish"), c.reply);
    const json answer = run(WorldBossDb::finish());
    // A null answer marks the dropped connection, where the exact text is left open and an error
    // merely has to be there.
    if (c.answer.is_null()) {
      EXPECT_FALSE(core::text(answer, "error").empty());
    } else {
      EXPECT_EQ(answer, c.answer);
    }
    const auto sent = net.requests_to(rpc("wb_finish"));
    ASSERT_EQ(sent.size(), before + 1);  // never retried
    EXPECT_EQ(sent.back().json_body()["p_attempt"], 0);
  }
  // None of the failed reports paid anything, so the save is not reloaded.
  EXPECT_TRUE(net.requests_to(rpc("ensure_player")).empty());
}

}  // namespace

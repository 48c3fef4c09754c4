/*
 * Checks the tower from plain floor arithmetic up to paid results. A floor number gives its block,
 * boss flag, units and rewards; prepare() turns it into the fight record in StageDB::dungeon, and
 * finish() then reports that fight. Signed out, progress lives in a local file keyed by Thai week;
 * signed in, the server's answers replace TowerDb::info. That info, the prepared floor and the
 * fight record are static state, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "data/dungeon_db.hpp"
#include "data/tower_db.hpp"

using namespace torlune::data;

namespace {

TEST(TowerDbTest, FloorArithmeticAndLadder) {
    struct Case {
        int floor;
        int block;
        int place;
        bool boss;
        GearLadder ladder;
    };
    // Floors are held within 1..60, then block = (floor - 1) / 10 and place = (floor - 1) % 10 +
    // 1. Floor 27 gives 26 / 10 = 2 and 26 % 10 + 1 = 7. Floor 60 gives block 5 and place 10, and
    // 99 reads the same; floor 0 reads as floor 1. Place 10 is the boss floor. The gear can change
    // inside a block too: floor 11 is still rare, floor 17 is legendary.
    const Case cases[] = {
        {1, 0, 1, false, {"rare", 0, 1.0}},          {4, 0, 4, false, {"rare", 5, 1.0}},
        {10, 0, 10, true, {"rare", 10, 1.0}},        {11, 1, 1, false, {"rare", 10, 1.0}},
        {17, 1, 7, false, {"legendary", 10, 1.0}},   {21, 2, 1, false, {"c2legendary", 10, 1.2}},
        {27, 2, 7, false, {"c2legendary", 20, 1.2}}, {36, 3, 6, false, {"t2epic", 10, 1.2}},
        {45, 4, 5, false, {"c3legendary", 15, 1.2}}, {60, 5, 10, true, {"t3legendary", 10, 1.2}},
        {0, 0, 1, false, {"rare", 0, 1.0}},          {99, 5, 10, true, {"t3legendary", 10, 1.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        EXPECT_EQ(TowerDb::block_of(c.floor), c.block);
        EXPECT_EQ(TowerDb::index_in_block(c.floor), c.place);
        EXPECT_EQ(TowerDb::is_boss(c.floor), c.boss);
        EXPECT_EQ(TowerDb::ladder(c.floor), c.ladder);
    }
}

TEST(DungeonDbTest, TeamSizeFollowsTier) {
    // With no tier source the team has three heroes, as at tier 1; tier 2 raises it to four.
    DungeonDB::tier_source = nullptr;
    EXPECT_EQ(DungeonDB::hero_count(), 3);
    DungeonDB::tier_source = [] { return 2; };
    EXPECT_EQ(DungeonDB::tier(), 2);
    EXPECT_EQ(DungeonDB::hero_count(), 4);
    DungeonDB::tier_source = [] { return 1; };
    EXPECT_EQ(DungeonDB::hero_count(), 3);
    // The source is static and outlives this test, so it is cleared again; otherwise a later test
    // in the same process would see the tier set here.
    DungeonDB::tier_source = nullptr;
}

}  // namespace

// ---- floors, fight records, offline progress and the remote finish --------------------------

#include <string>
#include <vector>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/mode_state.hpp"
#include "data/stage_db.hpp"

namespace {

using torlune::json;
using Units = std::vector<std::string>;
namespace core = torlune::core;
namespace test = torlune::test;

TEST(TowerDbTest, FloorRules) {
    struct Case {
        int floor;
        bool boss;
        const char* element;
        int level;
        int chapter;
        int shards;
        Units units;
    };
    // The element goes with the block of ten, not with the date. The level is the floor but at
    // least 10, and the chapter follows (floor - 1) / 20 + 1, so 21 gives 2 and 41 gives 3. A
    // normal floor pays 2 + block shards and a boss floor 10 + 2 x block: floor 37 pays 2 + 3 = 5,
    // floor 60 pays 10 + 10 = 20. Normal floors alternate two kinds over 3 + (place - 1) / 3
    // units, so place 7 has 3 + 2 = 5; a boss floor has its boss and one of each kind.
    const Case cases[] = {
        {10, true, "fire", 10, 1, 10, {"ember_drake", "cinder_lizard", "ember_kobold"}},
        {11, false, "water", 11, 1, 3, {"tide_crab", "bubble_jelly", "tide_crab"}},
        {60, true, "dark", 60, 3, 20, {"nightmare_stag", "dusk_reaver", "gloom_moth"}},
        {1, false, "fire", 10, 1, 2, {"cinder_lizard", "ember_kobold", "cinder_lizard"}},
        {4, false, "fire", 10, 1, 2, {"cinder_lizard", "ember_kobold", "cinder_lizard", "ember_kobold"}},
        {6, false, "fire", 10, 1, 2, {"cinder_lizard", "ember_kobold", "cinder_lizard", "ember_kobold"}},
        {7, false, "fire", 10, 1, 2,
         {"cinder_lizard", "ember_kobold", "cinder_lizard", "ember_kobold", "cinder_lizard"}},
        {9, false, "fire", 10, 1, 2,
         {"cinder_lizard", "ember_kobold", "cinder_lizard", "ember_kobold", "cinder_lizard"}},
        {20, true, "water", 20, 1, 12, {"abyss_kraken", "tide_crab", "bubble_jelly"}},
        {21, false, "wind", 21, 2, 4, {"storm_wolf", "gale_owl", "storm_wolf"}},
        {37, false, "earth", 37, 2, 5, {"mossback_boar", "thorn_shaman", "mossback_boar", "thorn_shaman", "mossback_boar"}},
        {41, false, "light", 41, 3, 6, {"halo_sentinel", "light_wisp", "halo_sentinel"}},
        {0, false, "fire", 10, 1, 2, {"cinder_lizard", "ember_kobold", "cinder_lizard"}},  // below 1 counts as 1
        {75, true, "dark", 60, 3, 20, {"nightmare_stag", "dusk_reaver", "gloom_moth"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        EXPECT_EQ(TowerDb::is_boss(c.floor), c.boss);
        EXPECT_EQ(TowerDb::element_of(c.floor), c.element);
        EXPECT_EQ(TowerDb::level_of(c.floor), c.level);
        EXPECT_EQ(TowerDb::chapter_of_floor(c.floor), c.chapter);
        EXPECT_EQ(TowerDb::shards_of(c.floor), c.shards);
        EXPECT_EQ(TowerDb::units_of(c.floor), c.units);
    }
    EXPECT_EQ(TowerDb::ladder(10), (GearLadder{"rare", 10, 1.0}));
    EXPECT_EQ(TowerDb::ladder(60), (GearLadder{"t3legendary", 10, 1.2}));
}

// Fixture for the signed-out tower, where progress is kept in the file at TowerDb::LOCAL_PATH
// under the number of the Thai week.
class TowerModeTest : public test::ModeOfflineTest {
protected:
    // The Thai week `week`, on its Wednesday at noon.
    static void in_week(int week) { set_thai_time(7 * week - 3 + 2, 12 * 3600); }

    // Reads the file anew on each call, so a test sees what was really written and not what
    // TowerDb holds in memory.
    static core::ConfigFile tower_file() {
        core::ConfigFile f;
        f.load(core::user_path(TowerDb::LOCAL_PATH));
        return f;
    }
    static void write_tower_file(const core::ConfigFile& f) { f.save(core::user_path(TowerDb::LOCAL_PATH)); }

    ModeStart start(int floor) { return run(TowerDb::start(floor)); }
    // finish() takes no floor and goes by the one prepare() set last, so prepare() has to come
    // first.
    json finish(int floor) {
        TowerDb::prepare(floor);
        return run(TowerDb::finish());
    }
};

TEST_F(TowerModeTest, PrepareBossAndNormalFloors) {
    TowerDb::prepare(10);
    // A reference to the shared record, not a copy: the prepare() calls further down overwrite
    // what it shows.
    const ModeFight& boss = StageDB::dungeon;
    EXPECT_EQ(StageDB::current_stage_id, "dungeon");
    EXPECT_EQ(TowerDb::current_floor, 10);
    EXPECT_EQ(boss.name, "Tower  Floor 10");
    EXPECT_EQ(boss.element, "fire");
    EXPECT_EQ(boss.level, 10);
    EXPECT_EQ(boss.bracket, 1);
    EXPECT_EQ(boss.bg, "Dungeon_Fire.png");
    EXPECT_EQ(boss.lane_top, 372.0);
    EXPECT_EQ(boss.power, 1.0);
    EXPECT_EQ(boss.stat_mult, 1.0);
    EXPECT_TRUE(boss.is_tower());
    EXPECT_EQ(boss.tower_floor, 10);
    EXPECT_FALSE(boss.world_boss.has_value());
    ASSERT_EQ(boss.waves.size(), 1u);
    EXPECT_EQ(boss.waves[0], (WaveDef{{"ember_drake", "cinder_lizard", "ember_kobold"}, "1/2", {0, 1, 2}}));
    EXPECT_EQ(StageDB::team_key("dungeon"), "tower");
    EXPECT_EQ(StageDB::display_name("dungeon"), "Tower  Floor 10");

    // The name is put together for the chosen language, so the language is set before prepare() is
    // called.
    torlune::data::set_language("th");
    TowerDb::prepare(75);  // clamped to 60
    EXPECT_EQ(StageDB::dungeon.name, "หอคอย  ชั้น 60");
    EXPECT_EQ(StageDB::dungeon.tower_floor, 60);
    EXPECT_EQ(StageDB::dungeon.bg, "Dungeon_Dark.png");

    TowerDb::prepare(5);  // a normal floor takes the default template for its count
    // Floor 5 has 3 + (5 - 1) / 3 = 4 units. The template and the slot list stay empty, unlike on
    // the boss floor above.
    EXPECT_EQ(StageDB::dungeon.waves[0],
              (WaveDef{{"cinder_lizard", "ember_kobold", "cinder_lizard", "ember_kobold"}, "", {}}));
}

TEST_F(TowerModeTest, OfflineStartAllowsClearedFloorsAndTheNextOne) {
    in_week(100);
    EXPECT_TRUE(start(1).ok);
    EXPECT_TRUE(finish(1).empty());
    EXPECT_EQ(TowerDb::info.cleared, 1);

    struct Case {
        int floor;
        bool ok;
    };
    // With one floor cleared, the floors 1 to cleared + 1 may start. Floor 3 would skip one, and
    // 0, 61 and -4 lie outside the tower. A start alone does not raise the cleared count, so the
    // order of the cases does not matter.
    const Case cases[] = {{3, false}, {2, true}, {1, true}, {0, false}, {61, false}, {-4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        const ModeStart s = start(c.floor);
        EXPECT_EQ(s.ok, c.ok);
        EXPECT_EQ(s.error, c.ok ? "" : "bad floor");
    }
    finish(1);  // a replay changes nothing
    EXPECT_EQ(run(TowerDb::fetch_info()).cleared, 1);
    finish(3);  // neither does a skipped floor
    EXPECT_EQ(run(TowerDb::fetch_info()).cleared, 1);
    // Floor 2 is the next one after the single cleared floor, so this win does count.
    finish(2);
    const TowerInfo info = run(TowerDb::fetch_info());
    EXPECT_EQ(info.cleared, 2);
    EXPECT_TRUE(info.offline);
    EXPECT_TRUE(info.open);
    EXPECT_EQ(info.floors, 60);
    EXPECT_EQ(info.next_floor(), 3);
    EXPECT_EQ(info.resets_in, 5 * 86400 - 12 * 3600);  // Wednesday noon to Monday
}

TEST_F(TowerModeTest, WeekCarryFromTheLastWeekPlayed) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> weeks;  // week -> highest floor
        int carry;
    };
    // The carry comes from the latest week before 102 that has an entry, rounded down to a full
    // ten: 34 gives 30, 27 gives 20, 9 gives 0. Week 90 reached 58 but loses to the later week
    // 101. Week 103 lies ahead of the clock and is ignored.
    const Case cases[] = {
        {"weeks in between may be missing", {{100, 34}}, 30},
        {"the latest earlier week counts", {{90, 58}, {101, 27}}, 20},
        {"below ten carries nothing", {{101, 9}}, 0},
        {"no earlier week", {{103, 50}}, 0},
        {"empty file", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file; the last one writes none either, so it covers a missing
        // file.
        std::filesystem::remove(core::user_path(TowerDb::LOCAL_PATH));
        core::ConfigFile f;
        for (auto [week, floor] : c.weeks) f.set_value("weeks", std::to_string(week), floor);
        if (!c.weeks.empty()) write_tower_file(f);

        in_week(102);
        const TowerInfo info = run(TowerDb::fetch_info());
        EXPECT_EQ(info.cleared, c.carry);
        EXPECT_EQ(info.carry, c.carry);
        // A carry of 0 counts as claimed already, since there is nothing to collect.
        EXPECT_EQ(info.carry_claimed, c.carry == 0);
        // Reading the info in a new week also stores that week's entries, even when they are 0,
        // and this looks for them on disk.
        const core::ConfigFile after = tower_file();
        EXPECT_EQ(after.get_value("weeks", "102"), c.carry);
        EXPECT_EQ(after.get_value("carry", "102"), c.carry);
        EXPECT_EQ(after.get_value("claimed", "102"), c.carry == 0);
    }
}

TEST_F(TowerModeTest, CarryIsWrittenOnceAndClimbingGoesOnFromIt) {
    core::ConfigFile f;
    f.set_value("weeks", "100", 34);
    write_tower_file(f);
    in_week(102);
    EXPECT_EQ(run(TowerDb::fetch_info()).cleared, 30);
    EXPECT_FALSE(start(32).ok);
    // The carried 30 floors count as cleared, so climbing starts at 31 and 32 is one too far.
    EXPECT_TRUE(start(31).ok);
    finish(31);
    const TowerInfo again = run(TowerDb::fetch_info());
    EXPECT_EQ(again.cleared, 31);
    // The carry keeps the value stored when the week began; it is not worked out again from the 31
    // floors cleared since.
    EXPECT_EQ(again.carry, 30);
    EXPECT_FALSE(again.carry_claimed);
    // Offline the carry cannot be claimed.
    const TowerClaim claim = run(TowerDb::claim_carry());
    EXPECT_FALSE(claim.ok);
    EXPECT_EQ(claim.error, "sign in to claim");

    in_week(103);  // the next week carries the 30 floors of week 102
    EXPECT_EQ(run(TowerDb::fetch_info()).cleared, 30);
}

TEST_F(TowerModeTest, CorruptFileCountsAsEmpty) {
    // Neither the section header nor the quoted text is closed, so no progress can be read. The
    // tower then starts from zero and floor 1 can still be played.
    core::write_file_atomic(core::user_path(TowerDb::LOCAL_PATH), "[weeks\n100=\"x\n");
    in_week(102);
    const TowerInfo info = run(TowerDb::fetch_info());
    EXPECT_EQ(info.cleared, 0);
    EXPECT_TRUE(info.carry_claimed);
    EXPECT_TRUE(start(1).ok);
}

TEST_F(TowerModeTest, OpenByInfoOrByTheUnlockStage) {
    EXPECT_FALSE(TowerDb::is_open());
    core::ConfigFile stars;
    stars.set_value("stars", "1-12", 1);
    stars.save(core::user_path("stage_progress.cfg"));
    EXPECT_TRUE(TowerDb::is_open());
    // Without the stars file the unlock stage no longer counts, so the last check rests on
    // info.open alone.
    std::filesystem::remove(core::user_path("stage_progress.cfg"));
    TowerDb::info.open = true;
    EXPECT_TRUE(TowerDb::is_open());
}

}  // namespace

// ---- signed in: the server decides ----------------------------------------------------------

namespace {

using torlune::test::FakeReply;
using torlune::test::rpc;

// Stands for the report of the fight just played. The requests must carry it unchanged as
// p_report.
const json REPORT = {{"rounds", 7}, {"won", true}};

class TowerServerTest : public test::ModeNetTest {
protected:
    void SetUp() override {
        // The base class goes first, because the lines below use the fake server and replace the
        // source of the report.
        ModeNetTest::SetUp();
        ModeCalls::pending_report = [] { return REPORT; };
        // This call reloads the player's save. Counting its requests shows whether a result led to
        // a reload.
        net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"level", 12}}}}));
    }
    static FakeReply too_fast(const char* text = "too fast") {
        return FakeReply::json(400, {{"message", text}});
    }
    // Counts the finish requests since the test began, including those answered with an error.
    int finish_calls() const { return static_cast<int>(net.requests_to(rpc("finish_tower")).size()); }
};

TEST_F(TowerServerTest, TooFastRetriesWaitRealTimeAtBattleSpeedFour) {
    net.server.on("POST", rpc("finish_tower"), too_fast("Too Fast: slow down"));
    run.h.tree.set_time_scale(4.0);
    TowerDb::prepare(12);
    // Launched rather than run to its end, so that the test can move time forward between the
    // retries. The result stays empty until finish() returns.
    auto result = run.launch(TowerDb::finish());

    auto& be = net.backend();
    for (int call = 1; call <= 7; ++call) {
        SCOPED_TRACE(call);
        // Both conditions matter: the count shows that the call was made, and nothing in flight
        // shows that its answer is back and the next wait can begin.
        ASSERT_TRUE(run.pump_until([&] { return finish_calls() == call && be.requests_in_flight() == 0; }));
        // One call and six retries, 2 s apart, make up the limit. After the seventh refusal no
        // wait follows, so stepping the time on would find no new call.
        if (call == 7) break;
        // 1.9 s of real time is 7.6 s of game time at x4: no new call yet.
        run.h.advance(1.9);
        EXPECT_EQ(be.requests_in_flight(), 0);
        EXPECT_FALSE(result->has_value());
        run.h.advance(0.1);
        EXPECT_EQ(be.requests_in_flight(), 1);
    }
    ASSERT_TRUE(run.pump_until([&] { return result->has_value(); }));
    EXPECT_EQ(finish_calls(), 7);
    EXPECT_EQ(**result, (json{{"error", "The stage could not be started. Please try again."}}));
    // The retries repeat the same report. The request names no floor.
    for (const auto& r : net.requests_to(rpc("finish_tower"))) EXPECT_EQ(r.json_body(), (json{{"p_report", REPORT}}));
    EXPECT_TRUE(net.requests_to(rpc("ensure_player")).empty());  // nothing paid, nothing reloaded
}

TEST_F(TowerServerTest, WonFloorIsRecordedAfterARetry) {
    const json paid = {{"first", true},
                       {"awaken_shard", 3},
                       {"info", {{"cleared", 12}, {"carry", 10}, {"carry_claimed", false}, {"open", true}}}};
    // The first call is refused and the second is paid. The refusal is recognised whatever its
    // letter case, here in capitals and above in mixed case.
    net.server.on_sequence("POST", rpc("finish_tower"), {too_fast("TOO FAST"), FakeReply::json(200, paid)});
    TowerDb::prepare(12);
    auto result = run.launch(TowerDb::finish());
    ASSERT_TRUE(run.pump_until([&] { return finish_calls() == 1 && net.backend().requests_in_flight() == 0; }));
    run.h.advance(2.0);
    ASSERT_TRUE(run.pump_until([&] { return result->has_value(); }));
    EXPECT_EQ(**result, paid);
    // The floor count comes from the info map inside the answer, not from adding one locally.
    EXPECT_EQ(TowerDb::info.cleared, 12);
    EXPECT_FALSE(TowerDb::info.carry_claimed);
    EXPECT_EQ(net.requests_to(rpc("ensure_player")).size(), 1u);  // the save was reloaded before answering
}

TEST_F(TowerServerTest, OtherFailuresAreNotRetried) {
    struct Case {
        const char* what;
        FakeReply reply;
        json answer;
    };
    // Three ways to fail: an HTTP error, a 200 answer holding an error key, and a 200 answer that
    // is no map. Known server messages become text for the player, and each case makes a single
    // call.
    const Case cases[] = {
        {"refused", FakeReply::json(400, {{"message", "bag full"}}),
         {{"error", "Gear bag is full: sell or fuse some gear first."}}},
        {"error in the map", FakeReply::json(200, {{"error", "stage locked"}}), {{"error", "Clear the previous stage first."}}},
        {"not a map", FakeReply::json(200, json::array({1, 2})),
         {{"error", "The server sent an answer that could not be read."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server's request list keeps growing across the cases, so each one is compared with
        // the count before it.
        const int before = finish_calls();
        net.server.on("POST", rpc("finish_tower"), c.reply);
        EXPECT_EQ(run(TowerDb::finish()), c.answer);
        EXPECT_EQ(finish_calls(), before + 1);
    }
    EXPECT_TRUE(net.requests_to(rpc("ensure_player")).empty());
}

TEST_F(TowerServerTest, StartInfoAndCarryClaim) {
    net.server.on("POST", rpc("start_tower"), FakeReply::json(400, {{"message", "Bad Floor"}}));
    const ModeStart refused = run(TowerDb::start(9));
    EXPECT_FALSE(refused.ok);
    // The server's message comes back in lower case, so callers can compare it whatever its
    // spelling.
    EXPECT_EQ(refused.error, "bad floor");
    EXPECT_EQ(net.requests_to(rpc("start_tower")).back().json_body(), (json{{"p_floor", 9}}));

    net.server.on("POST", rpc("start_tower"), FakeReply::json(200, {{"cleared", 8}, {"open", true}}));
    EXPECT_TRUE(run(TowerDb::start(9)).ok);
    // A successful start brings the server's info along and replaces the local one.
    EXPECT_EQ(TowerDb::info.cleared, 8);
    EXPECT_FALSE(TowerDb::info.offline);

    // A failed read falls back to the offline record.
    net.server.on("POST", rpc("get_tower_info"), FakeReply::json(500, {{"message", "boom"}}));
    EXPECT_TRUE(run(TowerDb::fetch_info()).offline);

    net.server.on("POST", rpc("claim_tower_carry"), FakeReply::json(400, {{"message", "nothing to claim"}}));
    // A value unlike any in the answers, so that a failed claim that touched the info would show
    // up.
    TowerDb::info.cleared = 33;
    const TowerClaim failed = run(TowerDb::claim_carry());
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "nothing to claim");
    EXPECT_EQ(TowerDb::info.cleared, 33);  // unchanged

    const json claimed = {{"carry", 30}, {"awaken_shard", 24}, {"info", {{"cleared", 30}, {"carry", 30}, {"carry_claimed", true}}}};
    net.server.on("POST", rpc("claim_tower_carry"), FakeReply::json(200, claimed));
    const TowerClaim ok = run(TowerDb::claim_carry());
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.data, claimed);
    EXPECT_TRUE(TowerDb::info.carry_claimed);
    // One reload for the whole test: the successful claim causes it, while the starts, the failed
    // read and the refused claim cause none.
    EXPECT_EQ(net.requests_to(rpc("ensure_player")).size(), 1u);
}

}  // namespace

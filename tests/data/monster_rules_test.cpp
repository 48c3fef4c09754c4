/*
 * Tests how a monster's base statistics become the numbers it fights with. MonsterRules::stats
 * gives the base for a level, share weighs the monster against its wave and multiplies in team
 * size, gear and margin, hp_mult and atk_mult turn that share into factors, and unit_stats joins
 * it all and rounds. The stage id "dungeon" takes its numbers from StageDB::dungeon, and the
 * training overrides sit in static maps, so the tests set this shared state before they call the
 * rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/monster_db.hpp"
#include "data/monster_rules.hpp"
#include "data/stage_db.hpp"
#include "data/stage_state_guard.hpp"

using namespace torlune::data;

namespace {

// Tests write StageDB::dungeon, the current stage and the override maps and do not put all of them
// back, so they rely on this shared base. A new test that touches them belongs on this fixture
// too.
class MonsterRulesTest : public torlune::test::StageStateTest {};

std::vector<std::string> units(std::initializer_list<const char*> ids) { return {ids.begin(), ids.end()}; }

TEST_F(MonsterRulesTest, RiftImpInTheFirstStage) {
    const StatBlock s = MonsterRules::stats("rift_imp", 1);
    EXPECT_DOUBLE_EQ(s.hp, 804.0);
    EXPECT_NEAR(s.p_atk, 113.52, 1e-9);
    EXPECT_DOUBLE_EQ(s.m_atk, 0.0);
    EXPECT_DOUBLE_EQ(s.spd, 114.5);
    EXPECT_DOUBLE_EQ(s.hit, 25.0);
    EXPECT_DOUBLE_EQ(s.free, 12.0);
    EXPECT_NEAR(s.p_def, 73.9125, 1e-9);  // 56 and 53.5 leaning toward physical
    EXPECT_NEAR(s.m_def, 35.5875, 1e-9);

    const auto wave = StageDB::wave("1-1", 0).units;
    EXPECT_NEAR(MonsterRules::share("1-1", "rift_imp", wave, 0), 0.42, 1e-12);

    const auto u = MonsterRules::unit_stats("1-1", "rift_imp", wave, 0, StageDB::wave_level("1-1", 0));
    // 0.42^1.2 is about 0.353, so 804 becomes 283.9 and rounds to 284; 0.42^0.8 is about 0.4996,
    // so 113.52 becomes 56.7 and rounds to 57. The share leaves defence alone: 73.91 and 35.59 are
    // just rounded.
    EXPECT_EQ(u.hp, 284);
    EXPECT_EQ(u.p_atk, 57);
    EXPECT_EQ(u.m_atk, 0);
    EXPECT_EQ(u.p_def, 74);
    EXPECT_EQ(u.m_def, 36);
    EXPECT_EQ(u.spd, 115);  // 114.5 rounds up, the fraction is kept negative
    EXPECT_DOUBLE_EQ(u.spd_frac, -0.5);
}

TEST_F(MonsterRulesTest, GaleHawkInTheWindmillBossWave) {
    const auto wave = StageDB::wave("1-4", 2).units;
    const int level = StageDB::wave_level("1-4", 2);
    ASSERT_EQ(level, 5);
    // Two designed heroes, weight 4 out of 6 in the wave, gear factor 1.39 and margin 0.6. The
    // extra 1.05 divides the hawk's share but not its companions': theirs is 2 x 1/6 x 1.39 x 0.6
    // = 0.278.
    EXPECT_NEAR(MonsterRules::share("1-4", "cursed_gale_hawk", wave, 2), 2.0 * 4 / 6 * 1.39 * 0.6 / 1.05, 1e-12);
    EXPECT_NEAR(MonsterRules::share("1-4", "cursed_gale_hawk", wave, 2), 1.0590, 5e-5);
    EXPECT_NEAR(MonsterRules::share("1-4", "rift_imp", wave, 2), 0.278, 1e-12);
    EXPECT_NEAR(MonsterRules::share("1-4", "cursed_bunny", wave, 2), 0.278, 1e-12);

    const auto u = MonsterRules::unit_stats("1-4", "cursed_gale_hawk", wave, 2, level);
    EXPECT_EQ(u.hp, 948);
    EXPECT_EQ(u.p_atk, 148);
}

TEST_F(MonsterRulesTest, ShareCapsAndEdges) {
    // A world titan alone at level 20 or more: 3 x 6/6 x 2.2 x 1.2 = 7.92, capped at 3.25 x 2.2.
    StageDB::dungeon = mode_fight(units({"world_titan"}));
    StageDB::dungeon.world_boss = true;
    StageDB::dungeon.level = 20;
    EXPECT_NEAR(MonsterRules::share("dungeon", "world_titan", units({"world_titan"})), 7.15, 1e-12);
    StageDB::dungeon.level = 19;  // below 20 the rare ladder: 3 x 1.53 x 1.2, capped at 3.25 x 1.53
    // Uncapped this would be 3 x 1.53 x 1.2 = 5.508, so the cap of 3.25 x 1.53 = 4.9725 takes
    // over.
    EXPECT_NEAR(MonsterRules::share("dungeon", "world_titan", units({"world_titan"})), 3.25 * 1.53, 1e-12);
    // Two bosses split the team: 3 x 6/12 x 1.53 x 1.2 stays under the cap.
    EXPECT_NEAR(MonsterRules::share("dungeon", "world_titan", units({"world_titan", "ember_drake"})),
                3.0 * 0.5 * 1.53 * 1.2, 1e-12);

    // An empty unit list divides by 0.01, and the regular cap of 1.5 g then holds.
    EXPECT_NEAR(MonsterRules::share("1-1", "rift_imp", {}), 1.5, 1e-12);
    // A unit without a kind weighs 1.
    EXPECT_NEAR(MonsterRules::share("1-9", "rift_imp", units({"rift_imp", "not_a_monster"})),
                3.0 * 1 / 2 * 1.53 * 1.0, 1e-12);
    // The training lab's margin replaces the ladder's.
    MonsterRules::margin_override["1-1"] = 0.5;
    EXPECT_NEAR(MonsterRules::share("1-1", "rift_imp", units({"rift_imp"})), 0.5, 1e-12);
}

// Battle numbers are kept per stage, monster, wave and level: whatever else they are read from
// (the training lab's overrides, the current dungeon) must still count at every call.
TEST_F(MonsterRulesTest, UnitStatsFollowEveryInput) {
    // Works out the numbers afresh from stats, share and the two multipliers and compares them
    // with what unit_stats returns, so a kept number that misses a change shows up. Both results
    // are at least 1 after rounding.
    auto expect_current = [](std::string_view stage, std::string_view monster, const std::vector<std::string>& wave,
                             int level, const char* what) {
        const StatBlock s = MonsterRules::stats(monster, level);
        const double m = MonsterRules::share(stage, monster, wave);
        const auto u = MonsterRules::unit_stats(stage, monster, wave, 0, level);
        EXPECT_EQ(u.hp, std::max<std::int64_t>(1, std::llround(s.hp * MonsterRules::hp_mult(m, stage)))) << what;
        EXPECT_EQ(u.p_atk, std::max<std::int64_t>(1, std::llround(s.p_atk * MonsterRules::atk_mult(m, stage))))
            << what;
    };
    const auto wave = units({"rift_imp", "cursed_bunny"});
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> wave;
        int level;
    };
    // The order matters, because state carries over from step to step. "again" repeats the same
    // call so that a kept result can answer, and the later steps then change inputs under it, with
    // the margin still set when the boost arrives. Clearing both must bring back the first
    // numbers.
    const Step steps[] = {
        {"first", [] {}, wave, 3},
        {"again", [] {}, wave, 3},
        {"margin", [] { MonsterRules::margin_override["1-9"] = 0.5; }, wave, 3},
        {"boost", [] { MonsterRules::boost_override["1-9"] = 2.0; }, wave, 3},
        {"overrides gone", [] { MonsterRules::margin_override.clear(); MonsterRules::boost_override.clear(); }, wave, 3},
        {"other wave", [] {}, units({"rift_imp"}), 3},
        {"other level", [] {}, wave, 7},
    };
    for (const Step& step : steps) {
        step.change();
        expect_current("1-9", "rift_imp", step.wave, step.level, step.what);
    }
    // A dungeon's numbers follow the dungeon of the moment.
    StageDB::dungeon = mode_fight(units({"world_titan"}));
    StageDB::dungeon.world_boss = true;
    // The level handed to unit_stats stays at 20 while the dungeon's own level moves, so stage,
    // monster, wave and level are the same in all three rounds. The share must still drop from
    // 7.15 to 4.9725 and return.
    for (int level : {20, 19, 20}) {
        StageDB::dungeon.level = level;
        expect_current("dungeon", "world_titan", units({"world_titan"}), 20, "dungeon");
    }
}

TEST_F(MonsterRulesTest, HealthAndAttackMultipliers) {
    // The exponents 1.2 and 0.8 add up to 2, so health times attack grows with the square of the
    // share: at 0.42 that is 0.1764. A boost multiplies each factor, so 2 makes the product four
    // times as large.
    EXPECT_NEAR(MonsterRules::hp_mult(0.42, "1-1"), std::pow(0.42, 1.2), 1e-12);
    EXPECT_NEAR(MonsterRules::atk_mult(0.42, "1-1"), std::pow(0.42, 0.8), 1e-12);
    MonsterRules::boost_override["1-1"] = 2.0;
    EXPECT_NEAR(MonsterRules::hp_mult(0.42, "1-1"), 2.0 * std::pow(0.42, 1.2), 1e-12);
    StageDB::current_stage_id = "1-1";
    EXPECT_NEAR(MonsterRules::atk_mult(1.0), 2.0, 1e-12);  // defaults to the current stage
    StageDB::current_stage_id = "1-2";
    EXPECT_NEAR(MonsterRules::atk_mult(1.0), 1.0, 1e-12);
}

TEST_F(MonsterRulesTest, ReferenceHeroPower) {
    struct Case {
        int level;
        double ps;
    };
    const Case cases[] = {{0, 936.0},  {1, 936.0},    {3, 1039.5}, {10, 1395.0}, {21, 2177.2},
                          {30, 2809.0}, {40, 3651.7}, {50, 4494.4}, {60, 4494.4}};
    // Levels outside 1 to 50 take the value at the nearer end: 0 reads as 1 and 60 as 50.
    for (const Case& c : cases) EXPECT_NEAR(MonsterRules::hero_ps(c.level), c.ps, 1e-9) << c.level;
}

TEST_F(MonsterRulesTest, GearMultiplier) {
    struct Case {
        const char* curve;
        double plus;
        double g;
    };
    const Case cases[] = {{"rare", 7, 1.488},     {"c2legendary", 15, 1.46}, {"rare", 0, 1.39},
                          {"rare", 20, 1.65},     {"rare", 25, 1.65},        {"epic", -3, 1.66},
                          {"legendary", 10, 2.2}, {"no_such_curve", 10, 1.0}, {"none", 20, 1.0}};
    // Rare at 7 is not on a straight line from 1.39 at 0 to 1.65 at 20, which would give 1.481, so
    // the curve bends in between. Past 20 it stays at 1.65, and an unknown curve gives the neutral
    // 1.0.
    for (const Case& c : cases) EXPECT_NEAR(MonsterRules::gear_g(c.curve, c.plus), c.g, 1e-12) << c.curve << c.plus;
}

TEST_F(MonsterRulesTest, LaddersOfStagesAndModes) {
    EXPECT_EQ(MonsterRules::LADDER.size(), 60u);
    EXPECT_EQ(MonsterRules::ladder_for("1-6"), (GearLadder{"rare", 5, 0.384}));
    EXPECT_EQ(MonsterRules::ladder_for("12-4"), (GearLadder{"t2epic", 5, 1.2}));
    EXPECT_EQ(MonsterRules::ladder_for("13-1"), std::nullopt);
    EXPECT_EQ(MonsterRules::ladder_for("dungeon"), MonsterRules::DUNGEON_LADDER);  // level 1

    // The tower flag takes over the same stage id, and the floor then picks curve and plus: floors
    // 21 and 27 share a curve but ask for plus 10 and 20.
    StageDB::dungeon.tower = true;
    StageDB::dungeon.tower_floor = 21;
    EXPECT_EQ(MonsterRules::ladder_for("dungeon"), (GearLadder{"c2legendary", 10, 1.2}));
    StageDB::dungeon.tower_floor = 27;
    EXPECT_EQ(MonsterRules::ladder_for("dungeon"), (GearLadder{"c2legendary", 20, 1.2}));
    StageDB::dungeon.tower_floor = 60;
    EXPECT_EQ(MonsterRules::ladder_for("dungeon"), (GearLadder{"t3legendary", 10, 1.2}));
    StageDB::dungeon.tower_floor.reset();  // floor 1
    EXPECT_EQ(MonsterRules::ladder_for("dungeon"), (GearLadder{"rare", 0, 1.0}));

    EXPECT_TRUE(MonsterRules::has_hard_chapter(1));
    EXPECT_TRUE(MonsterRules::has_hard_chapter(2));
    EXPECT_FALSE(MonsterRules::has_hard_chapter(3));
}

TEST_F(MonsterRulesTest, WhereTheRulesApply) {
    EXPECT_TRUE(MonsterRules::applies("1-1", "rift_imp"));
    EXPECT_TRUE(MonsterRules::applies("12-12", "eldrin_possessed"));
    // Both halves must hold, a stage with a ladder and a known monster. Here the monster exists
    // but 13-1 has no ladder.
    EXPECT_FALSE(MonsterRules::applies("13-1", "scorch_scorpion"));
    EXPECT_FALSE(MonsterRules::applies("1-1", "not_a_monster"));
    StageDB::dungeon = mode_fight(units({"cinder_lizard"}));
    EXPECT_TRUE(MonsterRules::applies("dungeon", "cinder_lizard"));
}

TEST_F(MonsterRulesTest, DesignTeamSize) {
    struct Case {
        const char* id;
        int heroes;
    };
    const Case cases[] = {{"1-1", 1}, {"1-3", 1}, {"1-4", 2}, {"1-5", 2}, {"1-6", 3},
                          {"11-1", 3}, {"2-1", 4}, {"12-4", 4}, {"3-7", 5}};
    for (const Case& c : cases) EXPECT_EQ(MonsterRules::design_heroes(c.id), c.heroes) << c.id;

    StageDB::dungeon = mode_fight(units({"cinder_lizard"}));
    EXPECT_EQ(MonsterRules::design_heroes("dungeon"), 3);
    DungeonDB::tier_source = [] { return 2; };
    EXPECT_EQ(MonsterRules::design_heroes("dungeon"), 4);
    // A world boss wins over the dungeon tier: the tier is still 2, yet the answer goes back to 3.
    // The flag is then cleared so that the tower is measured without it.
    StageDB::dungeon.world_boss = true;
    EXPECT_EQ(MonsterRules::design_heroes("dungeon"), 3);
    StageDB::dungeon.world_boss.reset();
    StageDB::dungeon.tower = true;
    EXPECT_EQ(MonsterRules::design_heroes("dungeon"), 5);
}

TEST_F(MonsterRulesTest, EveryMonsterHasAKindMatchingItsDamageType) {
    // Equal sizes together with a kind found for every monster leave no room for a kind without a
    // monster, as long as ids are unique.
    EXPECT_EQ(MonsterRules::KIND.size(), MonsterDB::MONSTERS.size());
    for (const MonsterDef& def : MonsterDB::MONSTERS) {
        const auto* kind = MonsterRules::kind_of(def.id);
        ASSERT_NE(kind, nullptr) << def.id;
        const auto* split = MonsterRules::split_of(kind->kind);
        ASSERT_NE(split, nullptr) << def.id;
        EXPECT_EQ(split->magic, def.magic) << def.id;
        // Bosses (a skill 3) are exactly the heavier kinds.
        EXPECT_EQ(kind->weight > 1, def.has_skill_3()) << def.id;
    }
}

TEST_F(MonsterRulesTest, MagicMonstersLeanDefenceTheOtherWay) {
    const StatBlock s = MonsterRules::stats("rift_phantom", 10);  // orrin's points at level 10
    // (81 + 53.5) / 2 = 67.25, so physical defence is 43.7125 and magic defence 90.7875. A
    // physical monster such as rift_imp has the same two factors the other way round.
    const double avg = (81 + (0.5 * 26 + 0.5 * 81)) / 2.0;
    EXPECT_NEAR(s.p_def, avg * 0.65, 1e-9);
    EXPECT_NEAR(s.m_def, avg * 1.35, 1e-9);
    EXPECT_NEAR(s.m_atk, 163.2, 1e-9);
    EXPECT_DOUBLE_EQ(s.p_atk, 0.0);
    EXPECT_EQ(MonsterRules::stats("not_a_monster", 10), StatBlock{});
}

TEST_F(MonsterRulesTest, ShownRatio) {
    EXPECT_DOUBLE_EQ(MonsterRules::shown_ratio("2-1"), 1.0);
    // Without a ladder no gear factor is divided out and 1.11 stands alone. For 1-4 the result is
    // 1.3431 / 1.39, about 0.966.
    EXPECT_DOUBLE_EQ(MonsterRules::shown_ratio("13-1"), 1.11);
    EXPECT_NEAR(MonsterRules::shown_ratio("1-4"), 1.11 * 1.21 / 1.39, 1e-12);
    EXPECT_NEAR(MonsterRules::shown_ratio("11-1"), 1.11 * 1.25 / 1.53, 1e-12);  // the hard table
    EXPECT_TRUE(MonsterRules::is_ch2("12-1"));
    EXPECT_FALSE(MonsterRules::is_ch2("13-1"));
    EXPECT_FALSE(MonsterRules::is_ch2("1-2"));
}

}  // namespace

/*
 * Checks the numbers attached to stages: team size, levels, rewards, drop chances, monster
 * statistics and recommended power. They are looked up by stage id, where chapters 11 to 13 are
 * the hard twins of 1 to 3, or taken from the fight in StageDB::dungeon. Several tests change
 * static switches and overrides halfway through, so the order of their lines matters.
 */
#include <gtest/gtest.h>

#include "data/monster_db.hpp"
#include "data/stage_db.hpp"
#include "data/stage_state_guard.hpp"

using namespace torlune::data;

namespace {

class StageTuningTest : public torlune::test::StageStateTest {};

TEST_F(StageTuningTest, HeroLimitByKeyAndChapter) {
    struct Case {
        const char* key;
        int limit;
    };
    // A key is a mode name or a stage id. Chapters 1, 2 and 3 allow 3, 4 and 5 heroes, with the
    // same limit for their hard twins; keys not known get 3.
    const Case cases[] = {{"arena_def", 5}, {"arena", 5}, {"worldboss", 6}, {"tower", 5}, {"2-7", 4},
                          {"12-7", 4},      {"3-1", 5},   {"13-1", 5},      {"1-1", 3},   {"team", 3},
                          {"4-1", 3},       {"dungeon", 3}};
    for (const Case& c : cases) EXPECT_EQ(StageDB::hero_limit(c.key), c.limit) << c.key;
}

TEST_F(StageTuningTest, HeroLimitOfModeFights) {
    StageDB::dungeon.tower = true;
    EXPECT_EQ(StageDB::hero_limit("dungeon"), 5);
    StageDB::dungeon.tower.reset();
    StageDB::dungeon.world_boss = true;
    EXPECT_EQ(StageDB::hero_limit("dungeon"), 6);
    StageDB::dungeon.world_boss.reset();
    // Without a mode flag the limit of the dungeon follows the player's tier, here fixed at 2,
    // which gives 4 heroes. Story stages do not look at the tier.
    DungeonDB::tier_source = [] { return 2; };
    EXPECT_EQ(StageDB::hero_limit("dungeon"), 4);
    EXPECT_EQ(StageDB::hero_limit("1-1"), 3);
}

TEST_F(StageTuningTest, RecommendedAndWaveLevels) {
    struct Case {
        const char* id;
        int level;
    };
    // Levels rise along the order in which stages are unlocked: 1-12 ends at 10, 11-12 at 20, 2-1
    // starts at 21 and 13-12 ends at 60. An id that is no stage gives 1.
    const Case cases[] = {{"1-1", 2},   {"1-12", 10}, {"11-1", 11}, {"11-12", 20}, {"2-1", 21}, {"2-6", 25},
                          {"12-12", 40}, {"3-12", 50}, {"13-1", 51}, {"13-12", 60}, {"team", 1}};
    for (const Case& c : cases) EXPECT_EQ(StageDB::recommended_level(c.id), c.level) << c.id;

    EXPECT_EQ(StageDB::wave_level("1-4", 0), 4);
    EXPECT_EQ(StageDB::wave_level("1-4", 2), 5);
    EXPECT_EQ(StageDB::wave_level("1-1", 2), 2);
    EXPECT_EQ(StageDB::wave_level("1-6", 0), 6);
    EXPECT_EQ(StageDB::wave_level("11-1", 0), 11);  // hard stages have no wave levels of their own
    // A wave past the last one gets the recommended level of the stage, 2 for 1-1.
    EXPECT_EQ(StageDB::wave_level("1-1", 5), 2);

    EXPECT_EQ(StageDB::recommended_level("dungeon"), 1);
    // The level of a mode fight is set on the fight itself; until then it counts as 1.
    StageDB::dungeon.level = 37;
    EXPECT_EQ(StageDB::wave_level("dungeon", 0), 37);
}

TEST_F(StageTuningTest, RewardsShownBeforeAStage) {
    struct Case {
        const char* id;
        std::int64_t gold;
        std::int64_t soul;
    };
    // Hard stages pay one and a half times the normal reward, with the fraction cut: 700 gold
    // becomes 1050, and 75 soul becomes 112, not 112.5.
    const Case cases[] = {{"1-1", 200, 75},   {"1-4", 700, 180},   {"11-4", 1050, 270},
                          {"3-12", 3900, 900}, {"11-1", 300, 112}, {"2-1", 800, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(StageDB::gold_reward(c.id), c.gold) << c.id;
        EXPECT_EQ(StageDB::soul_reward(c.id), c.soul) << c.id;
    }
    // Ranges are lowest and highest amount. Hard multiplies both ends by 1.5 and rounds halves up:
    // 10 to 14 becomes 15 to 21, and 3 to 6 becomes 5 to 9. Stones below follow the same rule, so
    // 1 to 3 becomes 2 to 5.
    EXPECT_EQ(StageDB::torlite_range("11-9"), std::make_pair(15, 21));
    EXPECT_EQ(StageDB::torlite_range("11-1"), std::make_pair(5, 9));
    EXPECT_EQ(StageDB::torlite_range("1-9"), std::make_pair(10, 14));
    EXPECT_EQ(StageDB::torlite_range("1-1"), std::make_pair(3, 6));
    EXPECT_EQ(StageDB::stone_range("11-1"), std::make_pair(2, 5));
    EXPECT_EQ(StageDB::stone_range("13-12"), std::make_pair(6, 9));
    EXPECT_EQ(StageDB::stone_range("2-4"), std::make_pair(4, 6));
    EXPECT_EQ(StageDB::stone_range("2-5"), std::make_pair(1, 3));
}

TEST_F(StageTuningTest, BossStages) {
    // Bosses stand at numbers 4, 9 and 12 of a chapter, in both modes.
    for (const char* id : {"1-4", "2-9", "3-12", "11-4", "13-9"}) EXPECT_TRUE(StageDB::is_boss_stage(id)) << id;
    for (const char* id : {"1-1", "2-10", "13-11", "dungeon", "team"}) EXPECT_FALSE(StageDB::is_boss_stage(id)) << id;
}

TEST_F(StageTuningTest, GearChances) {
    struct Case {
        const char* id;
        double perk;
        std::array<double, 4> chances;
    };
    // One chance in percent for each of rarities 1 to 4; normal stages fill the first two, hard
    // stages the last two. 1-1 drops at 70%, split 60 to 40. A perk of 1.2 makes that 84%, so 50.4
    // and 33.6; a perk of 2 would make 140% and is held at 100. On boss stages the sum can pass
    // 100, as 51 + 91 does.
    const Case cases[] = {
        {"1-1", 1.0, {42, 28, 0, 0}},
        {"1-4", 1.0, {51, 91, 0, 0}},
        {"11-1", 1.0, {0, 0, 56, 14}},
        {"11-4", 1.0, {0, 0, 91, 51}},
        {"1-1", 1.2, {50.4, 33.6, 0, 0}},
        {"1-1", 2.0, {60, 40, 0, 0}},  // the drop chance stops at 100 %
    };
    for (const Case& c : cases) {
        const auto got = StageDB::gear_chances(c.id, c.perk);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.chances[i], 1e-9) << c.id << " rarity " << i + 1;
    }
}

TEST_F(StageTuningTest, PercentText) {
    struct Case {
        double value;
        const char* text;
    };
    // The value is already in percent, unlike in SkillInfo::percent_text. Below 10 one decimal is
    // kept, even for 0.0; from 10 on it is rounded to a whole number with halves going up, so 12.5
    // gives 13%.
    const Case cases[] = {{42.0, "42%"}, {5.56, "5.6%"}, {91.0, "91%"}, {10.0, "10%"}, {50.4, "50%"},
                          {0.0, "0.0%"}, {9.94, "9.9%"}, {12.5, "13%"}};
    for (const Case& c : cases) EXPECT_EQ(StageDB::percent_text(c.value), c.text) << c.value;
}

TEST_F(StageTuningTest, FallbackMultipliers) {
    EXPECT_DOUBLE_EQ(StageDB::power("12-3"), 1.8);  // hard table of stage 3, not the 1.0 of 2-3
    EXPECT_DOUBLE_EQ(StageDB::power("2-3"), 1.0);
    EXPECT_DOUBLE_EQ(StageDB::power("1-4"), 0.52);
    EXPECT_DOUBLE_EQ(StageDB::power("4-1"), 1.0);
    EXPECT_DOUBLE_EQ(StageDB::power("dungeon"), 1.0);

    // The factor belongs to a unit on a stage: the hawk and its escorts on 1-4 have different
    // ones. Without an entry it is 1.0.
    EXPECT_DOUBLE_EQ(StageDB::hp_factor("1-4", "cursed_gale_hawk"), 1.6);
    EXPECT_DOUBLE_EQ(StageDB::hp_factor("1-4", "rift_imp"), 2.0);
    EXPECT_DOUBLE_EQ(StageDB::hp_factor("11-9", "cursed_stone_golem"), 0.34);
    EXPECT_DOUBLE_EQ(StageDB::hp_factor("11-9", "rift_imp"), 0.8);
    EXPECT_DOUBLE_EQ(StageDB::hp_factor("2-1", "mossback_boar"), 1.0);
    EXPECT_DOUBLE_EQ(StageDB::atk_factor("1-8"), 5.5);
    EXPECT_DOUBLE_EQ(StageDB::atk_factor("11-8"), 1.0);

    StageDB::hard = true;
    EXPECT_DOUBLE_EQ(StageDB::hard_atk_boost("1-4"), 1.0);  // the switch does not make the id hard
    EXPECT_DOUBLE_EQ(StageDB::hard_atk_boost("11-4"), 2.28);
    StageDB::atk_boost_scale = 0.5;
    // The scale acts on the part above 1: 1 + 1.28 * 0.5 = 1.64.
    EXPECT_DOUBLE_EQ(StageDB::hard_atk_boost("11-4"), 1.64);
    // An override is the final factor: the scale of 0.5 set above no longer touches it.
    StageDB::hard_boost_override["11-4"] = 3.0;
    EXPECT_DOUBLE_EQ(StageDB::hard_atk_boost("11-4"), 3.0);
    // Number 40 is read as the last stage of the chapter: 1 + 2.9 * 0.5 = 2.45.
    EXPECT_DOUBLE_EQ(StageDB::hard_atk_boost("13-40"), 1.0 + (3.9 - 1.0) * 0.5);  // stage number clamped
}

TEST_F(StageTuningTest, FallbackStatisticsOfHardChapterThree) {
    // 13-3: power 1.8, hard. scorch_scorpion: hp 560, atk 110, def 55.
    const auto s = StageDB::fallback_stats("13-3", "scorch_scorpion");
    // 560 * 1.8 * 2.2 * 1.5 = 3326.4, stored as 3326. The product is rounded once at the end;
    // rounding between the factors could shift the result.
    EXPECT_EQ(s.hp, std::llround(560 * 1.8 * 2.2 * 1.5));
    EXPECT_EQ(s.atk, std::llround(110 * 1.8 * 1.6 * 1.8 * 1.0));
    EXPECT_EQ(s.p_def, std::llround(55 * 1.3));
    // Magic defence is 0.8 of the physical one and is cut, not rounded: 57.2 becomes 57. In the
    // dungeon below, 0.8 * 54 = 43.2 gives 43.
    EXPECT_EQ(s.m_def, static_cast<std::int64_t>(0.8 * 55 * 1.3));
    EXPECT_DOUBLE_EQ(s.debuff_bonus, 15.0);

    StageDB::dungeon = mode_fight(std::vector<std::string>{"cinder_lizard"});
    const auto d = StageDB::fallback_stats("dungeon", "cinder_lizard");  // 540 / 100 / 45, power 1.2
    EXPECT_EQ(d.hp, 648);
    EXPECT_EQ(d.atk, 120);
    EXPECT_EQ(d.p_def, 54);
    EXPECT_EQ(d.m_def, 43);
    // The bonus of 15 belongs to the hard stage above; this mode fight has none.
    EXPECT_DOUBLE_EQ(d.debuff_bonus, 0.0);
}

TEST_F(StageTuningTest, ShownRecommendedPower) {
    struct Case {
        const char* id;
        std::int64_t power;
    };
    // 0 is the answer both for chapter 13 and for a stage that does not exist.
    const Case cases[] = {{"1-1", 1670},   {"1-4", 3570},   {"1-12", 5720},  {"11-1", 6100},
                          {"11-12", 9850}, {"2-1", 13600},  {"12-12", 27100}, {"3-12", 43400},
                          {"13-1", 0},     {"13-12", 0},    {"4-1", 0}};
    for (const Case& c : cases) EXPECT_EQ(StageDB::recommended_power(c.id), c.power) << c.id;
}

}  // namespace

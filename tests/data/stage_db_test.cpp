/*
 * Checks what is looked up by stage id: neighbours, waves, guests, lanes, pictures and names.
 * Story ids are chapter and number, and the hard twin adds 10 to the chapter, so 11-4 is the hard
 * 1-4 and shares much of its data. The id "dungeon" stands for the one mode fight held in
 * StageDB::dungeon, whose optional fields make it a tower or world boss fight. That fight, the
 * hard switch and the guest overrides are static, so a test sets them before the lookups that
 * depend on them.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/monster_db.hpp"
#include "data/stage_db.hpp"
#include "data/stage_state_guard.hpp"

using namespace torlune::data;

namespace {

class StageDbTest : public torlune::test::StageStateTest {};

// Builds the string list that wave units, guests and mode_fight are compared with or made from.
std::vector<std::string> units(std::initializer_list<const char*> ids) {
    return {ids.begin(), ids.end()};
}

TEST_F(StageDbTest, IdArithmetic) {
    struct Case {
        const char* id;
        bool hard;
        const char* base;
        const char* hard_twin;
    };
    // Hard begins above chapter 10, so 10-1 is a normal id with the twin 20-1. A hard id is its
    // own twin, and ids without a chapter pass through unchanged.
    const Case cases[] = {
        {"11-4", true, "1-4", "11-4"},   {"1-4", false, "1-4", "11-4"},  {"12-3", true, "2-3", "12-3"},
        {"13-12", true, "3-12", "13-12"}, {"10-1", false, "10-1", "20-1"}, {"dungeon", false, "dungeon", "dungeon"},
        {"team", false, "team", "team"},
    };
    for (const Case& c : cases) {
        // Adds the id to a failure of any of the three checks in this round of the loop.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(StageDB::is_hard_id(c.id), c.hard);
        EXPECT_EQ(StageDB::base_id(c.id), c.base);
        EXPECT_EQ(StageDB::hard_id(c.id), c.hard_twin);
    }
}

TEST_F(StageDbTest, HasStageAndNextStage) {
    EXPECT_TRUE(StageDB::has_stage("13-5"));
    EXPECT_TRUE(StageDB::has_stage("1-1"));
    // Both halves of an id are checked: there is no chapter 4 and no stage 13 in a chapter. 13-5
    // above is known because 3-5 is.
    EXPECT_FALSE(StageDB::has_stage("4-1"));
    EXPECT_FALSE(StageDB::has_stage("1-13"));
    EXPECT_FALSE(StageDB::has_stage("team"));
    EXPECT_FALSE(StageDB::has_stage("dungeon"));  // no mode fight placed
    StageDB::dungeon = mode_fight(units({"cinder_lizard"}));
    EXPECT_TRUE(StageDB::has_stage("dungeon"));

    struct Case {
        const char* id;
        const char* next;
    };
    // The next stage stays in its chapter and mode, so 12 is the end and 1-12 does not lead to
    // 11-1. That differs from StageProgress::previous_stage_id, which links 11-1 back to 1-12.
    const Case cases[] = {{"1-3", "1-4"},   {"11-5", "11-6"}, {"12-11", "12-12"}, {"2-12", ""}, {"1-12", ""},
                          {"12-12", ""},    {"dungeon", ""},  {"1-2-3", ""},      {"team", ""}, {"3-11", "3-12"}};
    for (const Case& c : cases) EXPECT_EQ(StageDB::next_stage_id(c.id), c.next) << c.id;
}

TEST_F(StageDbTest, ModePredicatesAndTeamKeys) {
    // A story stage remembers its team under its own id, the hard twin apart from the normal one.
    // Mode fights use one key per mode.
    EXPECT_EQ(StageDB::team_key("1-4"), "1-4");
    EXPECT_EQ(StageDB::team_key("11-3"), "11-3");

    StageDB::dungeon = mode_fight(units({"cinder_lizard", "ember_kobold"}));
    EXPECT_TRUE(StageDB::is_dungeon("dungeon"));
    EXPECT_FALSE(StageDB::is_tower("dungeon"));
    EXPECT_FALSE(StageDB::is_world_boss());
    EXPECT_EQ(StageDB::team_key("dungeon"), "dungeon");

    StageDB::dungeon.tower = true;
    EXPECT_TRUE(StageDB::is_tower("dungeon"));
    EXPECT_FALSE(StageDB::is_tower("1-1"));  // the flag alone does not make a story stage a tower fight
    EXPECT_EQ(StageDB::team_key("dungeon"), "tower");
    EXPECT_EQ(StageDB::team_key("1-1"), "1-1");

    // The tower flag is taken away first, so that the world boss key is tested with a single flag
    // set.
    StageDB::dungeon.tower.reset();
    StageDB::dungeon.world_boss = true;
    EXPECT_TRUE(StageDB::is_world_boss());
    EXPECT_EQ(StageDB::team_key("dungeon"), "worldboss");
}

TEST_F(StageDbTest, HardFightFollowsSwitchOrId) {
    EXPECT_FALSE(StageDB::is_hard_fight("1-4"));
    EXPECT_TRUE(StageDB::is_hard_fight("11-4"));
    // The switch turns the fight hard while the id stays normal: is_hard_fight looks at both,
    // is_hard_id at the text alone.
    StageDB::hard = true;
    EXPECT_TRUE(StageDB::is_hard_fight("1-4"));
    EXPECT_FALSE(StageDB::is_hard_id("1-4"));
}

TEST_F(StageDbTest, WavesComeFromHardTableBaseStageOrModeFight) {
    EXPECT_EQ(StageDB::wave("11-10", 0).units, units({"rift_imp", "rift_imp", "cursed_bunny"}));
    // A hard stage without waves of its own takes those of its base stage. The next check names
    // the units, since two empty lists would also be equal.
    EXPECT_EQ(StageDB::wave("12-10", 0).units, StageDB::wave("2-10", 0).units);
    EXPECT_EQ(StageDB::wave("12-10", 0).units,
              units({"creeping_vine", "pollen_wasp", "shadow_sprite", "barkplate_knight"}));
    EXPECT_EQ(StageDB::wave("11-11", 2).units,
              units({"rift_shieldbearer", "rift_shieldbearer", "rift_imp", "rift_phantom", "rift_phantom"}));

    // The third wave of a boss stage also carries a layout name and the slot of each unit; an
    // ordinary wave leaves both empty.
    const WaveDef boss = StageDB::wave("1-4", 2);
    EXPECT_EQ(boss.units, units({"cursed_gale_hawk", "rift_imp", "cursed_bunny"}));
    EXPECT_EQ(boss.template_name, "1/2");
    EXPECT_EQ(boss.slots, (std::vector<int>{0, 1, 2}));
    const WaveDef plain = StageDB::wave("1-4", 0);
    EXPECT_TRUE(plain.template_name.empty());
    EXPECT_TRUE(plain.slots.empty());

    EXPECT_EQ(StageDB::wave_count("1-1"), 3);
    EXPECT_EQ(StageDB::wave_count("4-1"), 0);
    // An index outside the waves, on either side, gives a wave without units and no error.
    EXPECT_TRUE(StageDB::wave("1-1", 3).units.empty());
    EXPECT_TRUE(StageDB::wave("1-1", -1).units.empty());

    StageDB::dungeon = mode_fight(units({"world_titan"}));
    // A mode fight has one wave, made of the units placed in it.
    EXPECT_EQ(StageDB::wave_count("dungeon"), 1);
    EXPECT_EQ(StageDB::wave("dungeon", 0).units, units({"world_titan"}));
}

TEST_F(StageDbTest, EveryBossWaveUsesTheBossLayoutAndEveryUnitIsCatalogued) {
    int boss_waves = 0;
    std::vector<std::string> ids;
    // Both tables are walked, so units that occur just in the hard waves are looked up in
    // MonsterDB too.
    for (const auto& s : StageDB::STAGES) ids.emplace_back(s.id);
    for (const auto& h : StageDB::HARD_WAVES) ids.emplace_back(h.id);
    for (const std::string& id : ids) {
        for (int w = 0; w < StageDB::wave_count(id); ++w) {
            const WaveDef wave = StageDB::wave(id, w);
            // A wave holds 1 to 6 units. ASSERT leaves the test at the first wave that breaks
            // this.
            ASSERT_GE(wave.units.size(), 1u) << id;
            ASSERT_LE(wave.units.size(), 6u) << id;
            for (const auto& unit : wave.units) EXPECT_TRUE(MonsterDB::has(unit)) << id << " " << unit;
            // A layout name is what marks a boss wave. It has to have 3 units and be the last of
            // three waves, index 2.
            if (!wave.template_name.empty()) {
                ++boss_waves;
                EXPECT_EQ(wave.units.size(), 3u) << id;
                EXPECT_EQ(w, 2) << id;
            }
        }
    }
    EXPECT_EQ(boss_waves, 9);  // stages 4, 9 and 12 of each chapter
    // 3 chapters of 12 stages; the hard twins are worked out from the id and have no entries here.
    EXPECT_EQ(StageDB::STAGES.size(), 36u);
}

TEST_F(StageDbTest, GuestsAndRewardHeroes) {
    EXPECT_EQ(StageDB::guests("1-3"), units({"lumi"}));
    EXPECT_EQ(StageDB::guests("1-6"), units({"lumi", "raina"}));
    // Guests are not passed on to the hard twin, although 1-3 has one. Reward heroes below follow
    // the same rule: 1-12 gives orrin, 11-12 nobody.
    EXPECT_TRUE(StageDB::guests("11-3").empty());
    EXPECT_TRUE(StageDB::guests("1-7").empty());
    EXPECT_EQ(StageDB::team_key("11-3"), "11-3");
    EXPECT_EQ(StageDB::reward_hero("1-12"), "orrin");
    EXPECT_EQ(StageDB::reward_hero("2-12"), "eldrin");
    EXPECT_EQ(StageDB::reward_hero("11-12"), "");
    EXPECT_EQ(StageDB::reward_hero("1-4"), "");

    // An override is stored under the full id and supplies guests even where the stage has none.
    StageDB::guest_override["11-3"] = {"mira"};
    EXPECT_EQ(StageDB::guests("11-3"), units({"mira"}));
    StageDB::dungeon = mode_fight(units({"tide_crab"}));
    EXPECT_TRUE(StageDB::guests("dungeon").empty());
}

TEST_F(StageDbTest, Lanes) {
    struct Case {
        const char* id;
        double top;
        double bottom;
    };
    // Lanes can differ within a chapter, as 1-1 and 1-10 show, and between twins. An unknown stage
    // gets the defaults 352 and 512.
    const Case cases[] = {{"1-1", 376.0, 512.0},  {"11-3", 398.0, 512.0}, {"1-10", 396.0, 512.0},
                          {"2-7", 385.0, 486.0},  {"12-5", 385.0, 486.0}, {"3-1", 372.0, 512.0},
                          {"4-1", 352.0, 512.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(StageDB::lane_top(c.id), c.top) << c.id;
        EXPECT_DOUBLE_EQ(StageDB::lane_bottom(c.id), c.bottom) << c.id;
    }
    StageDB::dungeon = mode_fight(units({"tide_crab"}));
    EXPECT_DOUBLE_EQ(StageDB::lane_top("dungeon"), 372.0);
    EXPECT_DOUBLE_EQ(StageDB::lane_bottom("dungeon"), 512.0);
    // lane_top is optional: the fight's own 372 was used above, and without it the default 352
    // applies.
    StageDB::dungeon.lane_top.reset();
    EXPECT_DOUBLE_EQ(StageDB::lane_top("dungeon"), 352.0);
}

TEST_F(StageDbTest, BackgroundPrefersChapterThreePictureWhenShipped) {
    // less<> lets count take a string_view without building a string first.
    std::set<std::string, std::less<>> shipped = {"Dungeon_Fire.png", "Stage1-12_The First Dimensional Rif.png",
                                                  "Stage3-4_Burrower's Pit.png", "Stage2-1_Rootway Edge.png"};
    // background_file asks this function whether a picture exists, so the test can decide what is
    // shipped without any image files.
    const auto exists = [&](std::string_view f) { return shipped.count(f) > 0; };
    EXPECT_EQ(StageDB::background_file("3-4", exists), "Stage3-4_Burrower's Pit.png");
    EXPECT_EQ(StageDB::background_file("13-4", exists), "Stage3-4_Burrower's Pit.png");
    EXPECT_EQ(StageDB::background_file("3-5", exists), "Dungeon_Fire.png");  // own picture missing
    EXPECT_EQ(StageDB::background_file("1-12", exists), "Stage1-12_The First Dimensional Rif.png");
    EXPECT_EQ(StageDB::background_file("12-1", exists), "Stage2-1_Rootway Edge.png");
    EXPECT_EQ(StageDB::background_file("1-1", exists), std::nullopt);
    EXPECT_EQ(StageDB::background_file("4-1", exists), std::nullopt);
    StageDB::dungeon = mode_fight(units({"cinder_lizard"}));
    EXPECT_EQ(StageDB::background_file("dungeon", exists), "Dungeon_Fire.png");
    EXPECT_EQ(StageDB::stage("1-1")->bg, "Stage1-1_Shrine Entrance.png");
}

TEST_F(StageDbTest, DisplayNameInBothLanguages) {
    EXPECT_EQ(StageDB::display_name("1-4"), "1-4  Cursed Windmill");
    // A hard stage shows the number of its base stage and a mark, not the 11 of its id.
    EXPECT_EQ(StageDB::display_name("11-4"), "1-4  Cursed Windmill  [HARD]");
    set_language("th");
    EXPECT_EQ(StageDB::display_name("11-4"), "1-4  ผู้เฝ้ากังหันที่ถูกบิดเบือน  [HARD]");
    EXPECT_EQ(StageDB::display_name("dungeon"), "ดันเจี้ยน");
    set_language("en");
    EXPECT_EQ(StageDB::display_name("dungeon"), "Dungeon");
    // With a fight placed, the name tells which dungeon it is; before that, the general word is
    // shown.
    StageDB::dungeon = mode_fight(units({"cinder_lizard"}));
    EXPECT_EQ(StageDB::display_name("dungeon"), "Fire Dungeon");
}

}  // namespace

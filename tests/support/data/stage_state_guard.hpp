#pragma once
// Restores the run-long rule state (stage hand-over, override hooks, chapter, language) when a
// test ends, so tests that place a mode fight or flip the hard switch stay independent.
#include <gtest/gtest.h>

#include "data/chapter_standard.hpp"
#include "data/dungeon_db.hpp"
#include "data/monster_rules.hpp"
#include "data/stage_db.hpp"
#include "data/tr.hpp"

namespace torlune::test {

class StageStateTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset() {
        using namespace torlune::data;
        StageDB::current_stage_id = "1-1";
        StageDB::dungeon = ModeFight{};
        StageDB::hard = false;
        StageDB::guest_override.clear();
        StageDB::power_override.clear();
        StageDB::hp_mult_override.clear();
        StageDB::atk_mult_override.clear();
        StageDB::hard_boost_override.clear();
        StageDB::atk_boost_scale = 1.0;
        MonsterRules::margin_override.clear();
        MonsterRules::boost_override.clear();
        DungeonDB::tier_source = nullptr;
        ChapterStandard::current = 1;
        set_language("en");
    }

    // A placed mode fight of one wave.
    static data::ModeFight mode_fight(std::vector<std::string> units) {
        data::ModeFight fight;
        fight.name = "Fire Dungeon";
        fight.level = 12;
        fight.bg = "Dungeon_Fire.png";
        fight.lane_top = 372.0;
        fight.power = 1.2;
        fight.stat_mult = 1.2;
        fight.waves.push_back({std::move(units), "", {}});
        return fight;
    }
};

}  // namespace torlune::test

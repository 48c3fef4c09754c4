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
    DungeonDB::tier_source = nullptr;
    EXPECT_EQ(DungeonDB::hero_count(), 3);
    DungeonDB::tier_source = [] { return 2; };
    EXPECT_EQ(DungeonDB::tier(), 2);
    EXPECT_EQ(DungeonDB::hero_count(), 4);
    DungeonDB::tier_source = [] { return 1; };
    EXPECT_EQ(DungeonDB::hero_count(), 3);
    DungeonDB::tier_source = nullptr;
}

}  // namespace

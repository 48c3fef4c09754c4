/*
 * Guards the table of monster skills, keyed by monster id and slot, and the lookups built on it.
 * One test walks the whole table and checks the limits that its rows keep, and the others pick
 * single rows, absent rows and the names of the debuff kinds. An absent record is an empty kit
 * with usable default times, not an error, so callers need has_kit() or empty() to tell the
 * difference.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/dungeon_kits.hpp"

using namespace torlune::data;

namespace {

TEST(DungeonKitsTest, TableShape) {
    // The totals here pin the content: adding or removing a row means updating this count together
    // with the sums per mode, the rows that hit all and the number of monsters.
    ASSERT_EQ(DungeonKits::KITS.size(), 87u);
    std::map<std::string_view, int> modes;
    std::set<std::string_view> monsters;
    std::set<DebuffKind> kinds;
    int all_rows = 0;
    for (const auto& row : DungeonKits::KITS) {
        SCOPED_TRACE(std::string(row.monster_id) + " slot " + std::to_string(row.slot));
        const MonsterKit& kit = row.kit;
        monsters.insert(row.monster_id);
        ++modes[kit.mode];
        if (kit.hits_all()) ++all_rows;
        EXPECT_TRUE(kit.target == "one" || kit.target == "all");
        EXPECT_GT(kit.ratio, 0.0);
        EXPECT_FALSE(kit.empty());
        // Slot 1 is a plain attack: a side effect is allowed in the other slots only.
        if (row.slot == 1) {
            EXPECT_FALSE(kit.debuff || kit.mod || kit.heal || kit.self_heal || kit.taunt);
        }
        // travel and reach are optional values that belong to a lunge. Other modes leave them
        // unset, and travel_time() and reach_px() then answer with defaults.
        if (kit.mode != "lunge") {
            EXPECT_FALSE(kit.travel);
            EXPECT_FALSE(kit.reach);
        }
        if (kit.debuff) {
            kinds.insert(kit.debuff->kind);
            EXPECT_GE(kit.debuff->chance, 0.3);
            EXPECT_LE(kit.debuff->chance, 0.5);
        }
        if (kit.taunt) {
            EXPECT_GE(kit.taunt->chance, 0.3);
            EXPECT_LE(kit.taunt->chance, 0.5);
        }
        if (kit.mod) {
            EXPECT_GE(kit.mod->pct, -25.0);
            EXPECT_LE(kit.mod->pct, 30.0);
            EXPECT_TRUE(kit.mod->on == "self" || kit.mod->on == "enemy");
            EXPECT_TRUE(kit.mod->stat == "spd" || kit.mod->stat == "def" || kit.mod->stat == "atk");
        }
    }
    // 40 + 15 + 32 = 87 accounts for every row, and the size of 3 shows that no misspelt mode
    // slipped in as a further key.
    EXPECT_EQ(modes["lunge"], 40);
    EXPECT_EQ(modes["projectile"], 15);
    EXPECT_EQ(modes["cast"], 32);
    EXPECT_EQ(modes.size(), 3u);
    EXPECT_EQ(all_rows, 27);
    EXPECT_EQ(monsters.size(), 37u);
    EXPECT_EQ(kinds.size(), DungeonKits::DEBUFF_KINDS.size());  // all seven occur
}

TEST(DungeonKitsTest, MissingRecordsAreEmpty) {
    struct Case {
        const char* monster;
        int slot;
    };
    // Covers a monster without a kit, one lacking a single slot, an unknown id, and slots on
    // either side of 1..3. Each gives an empty kit and a total time of 1.0, so a caller never
    // waits for zero seconds.
    const Case cases[] = {{"rift_imp", 1}, {"tide_crab", 3}, {"nobody", 2}, {"world_titan", 0}, {"world_titan", 4}};
    for (const Case& c : cases) {
        EXPECT_TRUE(DungeonKits::skill(c.monster, c.slot).empty()) << c.monster << c.slot;
        EXPECT_DOUBLE_EQ(DungeonKits::total_time(c.monster, c.slot), 1.0) << c.monster << c.slot;
    }
    EXPECT_FALSE(DungeonKits::has_kit("rift_imp"));
    EXPECT_FALSE(DungeonKits::has_kit("nobody"));
    EXPECT_TRUE(DungeonKits::has_kit("world_titan"));
    const MonsterKit empty = DungeonKits::skill("nobody", 1);
    EXPECT_DOUBLE_EQ(empty.wait, 0.3);
    EXPECT_DOUBLE_EQ(empty.travel_time(), 0.22);
    EXPECT_DOUBLE_EQ(empty.reach_px(), 40.0);
}

TEST(DungeonKitsTest, RowsAsStored) {
    const MonsterKit titan3 = DungeonKits::skill("world_titan", 3);
    EXPECT_EQ(titan3.mode, "cast");
    EXPECT_TRUE(titan3.hits_all());
    EXPECT_DOUBLE_EQ(titan3.wait, 1.05);
    EXPECT_DOUBLE_EQ(DungeonKits::total_time("world_titan", 3), 2.3);
    EXPECT_FALSE(DungeonKits::skill("world_titan", 1).hits_all());
    for (int slot = 1; slot <= 3; ++slot) {
        const MonsterKit k = DungeonKits::skill("world_titan", slot);
        EXPECT_FALSE(k.debuff || k.mod || k.heal || k.self_heal || k.taunt) << slot;
    }

    const MonsterKit knight = DungeonKits::skill("barkplate_knight", 2);
    // The optional parts are dereferenced below, which is undefined when they are unset, so the
    // test has to stop here if one is missing.
    ASSERT_TRUE(knight.mod && knight.taunt);
    EXPECT_EQ(knight.mod->stat, "def");
    EXPECT_DOUBLE_EQ(knight.mod->pct, 30.0);
    EXPECT_EQ(knight.mod->on, "self");
    EXPECT_DOUBLE_EQ(knight.taunt->chance, 0.5);
    EXPECT_EQ(knight.taunt->turns, 1);

    const MonsterKit colossus = DungeonKits::skill("root_colossus", 2);
    ASSERT_TRUE(colossus.mod && colossus.self_heal);
    EXPECT_DOUBLE_EQ(*colossus.self_heal, 0.03);
    EXPECT_DOUBLE_EQ(colossus.mod->pct, 25.0);
    EXPECT_DOUBLE_EQ(colossus.reach_px(), 85.0);

    const MonsterKit shaman = DungeonKits::skill("thorn_shaman", 2);
    ASSERT_TRUE(shaman.debuff && shaman.mod);
    EXPECT_EQ(shaman.debuff->kind, DebuffKind::POISON);
    EXPECT_EQ(shaman.mod->stat, "spd");
    EXPECT_DOUBLE_EQ(shaman.mod->pct, -25.0);
    EXPECT_FALSE(shaman.hits_all());

    const MonsterKit tortoise = DungeonKits::skill("magma_tortoise", 2);
    // Hitting all and the target of the modifier are independent: the blow strikes everyone at
    // ratio 0.6 while the modifier goes to the tortoise itself.
    EXPECT_TRUE(tortoise.hits_all());
    EXPECT_DOUBLE_EQ(tortoise.ratio, 0.6);
    ASSERT_TRUE(tortoise.mod);
    EXPECT_EQ(tortoise.mod->on, "self");
    EXPECT_FALSE(tortoise.debuff);

    EXPECT_DOUBLE_EQ(*DungeonKits::skill("light_wisp", 2).heal, 1.2);
    EXPECT_EQ(DungeonKits::skill("gloom_moth", 2).debuff->kind, DebuffKind::SLEEP);
    // 0.22 is also the default of an empty kit; storm_wolf shows a row with a travel time of its
    // own.
    EXPECT_DOUBLE_EQ(DungeonKits::skill("cinder_lizard", 1).travel_time(), 0.22);
    EXPECT_DOUBLE_EQ(DungeonKits::skill("storm_wolf", 1).travel_time(), 0.2);
}

TEST(DungeonKitsTest, DebuffNames) {
    // Both directions must agree for each entry, so a name or a kind listed twice would fail here.
    // An unknown name gives no value instead of some default kind.
    for (const auto& entry : DungeonKits::DEBUFF_KINDS) {
        EXPECT_EQ(DungeonKits::debuff_kind(entry.name), entry.kind);
        EXPECT_EQ(DungeonKits::debuff_name(entry.kind), entry.name);
    }
    EXPECT_EQ(DungeonKits::debuff_kind("freeze"), std::nullopt);
}

}  // namespace

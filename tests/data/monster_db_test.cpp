/*
 * Holds the monster catalogue to its own rules: unique ids, scene paths derived from ids,
 * cooldowns that go with a third skill, and one skill kit per monster. A kit comes either from the
 * table behind DungeonKits or from code for the ids in HAND_WRITTEN, and the catalogue test checks
 * that a monster is in just one of the two. The remaining tests pin sample records and the names
 * and elements shown on screens.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "data/dungeon_kits.hpp"
#include "data/monster_db.hpp"
#include "data/stage_state_guard.hpp"

using namespace torlune::data;

namespace {

class MonsterDbTest : public torlune::test::StageStateTest {};

// A monster that gains or loses rows in the kit table has to leave or join this list too, or the
// either-or check on kits fails.
const std::set<std::string_view> HAND_WRITTEN = {"rift_imp",          "cursed_bunny", "cursed_gale_hawk",
                                                 "cursed_spore",      "rift_shieldbearer", "rift_phantom",
                                                 "cursed_stone_golem", "rift_warden"};

// Builds the path from the id alone, with each word capitalised: rift_imp gives
// assets/monsters/rift_imp/RiftImpMonster.
std::string scene_of(std::string_view id) {
    std::string out = "assets/monsters/" + std::string(id) + "/";
    bool up = true;
    for (char ch : id) {
        if (ch == '_') {
            up = true;
            continue;
        }
        // toupper is undefined for negative values other than EOF, and a plain char may be signed,
        // hence the cast to unsigned char.
        out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        up = false;
    }
    return out + "Monster";
}

TEST_F(MonsterDbTest, CatalogueInvariants) {
    ASSERT_EQ(MonsterDB::MONSTERS.size(), 45u);
    std::set<std::string_view> ids;
    int bosses = 0;
    int with_evasion = 0;
    for (const MonsterDef& def : MonsterDB::MONSTERS) {
        SCOPED_TRACE(std::string(def.id));
        EXPECT_TRUE(ids.insert(def.id).second);
        EXPECT_EQ(def.scene, scene_of(def.id));
        EXPECT_FALSE(def.name.empty());
        EXPECT_FALSE(def.skill_1.empty());
        EXPECT_FALSE(def.skill_2.empty());
        EXPECT_LT(def.hp_bar_y, 0.0);
        EXPECT_GT(def.hp, 0);
        if (def.evasion) ++with_evasion;
        if (def.has_skill_3()) {
            ++bosses;
            EXPECT_EQ(def.skill_3_cd, 5);
            EXPECT_EQ(def.skill_3_start(), 3);
        } else {
            EXPECT_EQ(def.skill_3_cd, 0);
            EXPECT_EQ(def.skill_3_start(), 0);
        }
        // Exactly one kit: hand-written, or table rows with a slot 3 exactly for a skill 3.
        EXPECT_NE(HAND_WRITTEN.count(def.id) > 0, DungeonKits::has_kit(def.id));
        if (DungeonKits::has_kit(def.id)) {
            EXPECT_FALSE(DungeonKits::skill(def.id, 1).empty());
            EXPECT_FALSE(DungeonKits::skill(def.id, 2).empty());
            EXPECT_EQ(!DungeonKits::skill(def.id, 3).empty(), def.has_skill_3());
        }
    }
    // These totals and the 45 above are exact, so adding a monster means changing them: a new boss
    // moves both 45 and 16, and one with evasion also the 5.
    EXPECT_EQ(bosses, 16);
    EXPECT_EQ(with_evasion, 5);
}

TEST_F(MonsterDbTest, RecordsAsStored) {
    const MonsterDef* wasp = MonsterDB::find("pollen_wasp");
    ASSERT_NE(wasp, nullptr);
    EXPECT_EQ(wasp->evasion, 22.0);
    EXPECT_EQ(wasp->element, ElementType::EARTH);
    EXPECT_TRUE(wasp->magic);

    const MonsterDef* titan = MonsterDB::find("world_titan");
    ASSERT_NE(titan, nullptr);
    EXPECT_TRUE(titan->ranged);
    EXPECT_FALSE(titan->magic);
    EXPECT_EQ(titan->element, ElementType::WATER);
    EXPECT_EQ(titan->hp, 4200);
    EXPECT_DOUBLE_EQ(titan->hp_bar_y, -240.0);

    const MonsterDef* golem = MonsterDB::find("cursed_stone_golem");
    ASSERT_NE(golem, nullptr);
    EXPECT_EQ(golem->skill_2_cd, 4);
    EXPECT_EQ(golem->role, HeroRole::DEFENSE);
    EXPECT_EQ(golem->skill_3, "Rift Quake");

    EXPECT_EQ(MonsterDB::find("root_colossus")->name, "Elder Root Colossus");
    EXPECT_EQ(MonsterDB::find("ash_guardian")->name, "Sun Warden, Shadow-Bound");
    // Skill names may repeat between monsters; the catalogue test asks for unique ids, not for
    // unique skill names.
    EXPECT_EQ(MonsterDB::find("tide_crab")->skill_1, MonsterDB::find("scorch_scorpion")->skill_1);
    EXPECT_FALSE(MonsterDB::find("rift_imp")->has_skill_3());
}

TEST_F(MonsterDbTest, ScreensShowTheOneLanguageNameAndFallBackForUnknownIds) {
    EXPECT_EQ(MonsterDB::display_name("rift_imp"), "Rift Imp");
    set_language("th");  // a name has no Thai pair
    EXPECT_EQ(MonsterDB::display_name("rift_imp"), "Rift Imp");
    EXPECT_EQ(MonsterDB::display_name("world_titan"), "World Titan");
    // An unknown id is shown as it stands and gets the DARK element, so a caller need not handle a
    // missing record itself.
    EXPECT_EQ(MonsterDB::display_name("mystery_blob"), "mystery_blob");
    EXPECT_EQ(MonsterDB::display_element("mystery_blob"), ElementType::DARK);
    EXPECT_EQ(MonsterDB::display_element("cinder_lizard"), ElementType::FIRE);
}

}  // namespace

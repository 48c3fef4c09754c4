// Gear model: main statistics and milestones, rows and stars, enchant levels, texts, applying
// worn gear onto a hero record, making pieces, and cleaning pieces that came from outside.
#include "data/equipment_db.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/clock.hpp"
#include "core/rng.hpp"
#include "data/hero_data.hpp"
#include "data/tr.hpp"

namespace torlune::data {
namespace {

// The id is built from slot, rarity and tier alone, so two calls that differ just in upgrade or
// weapon kind give pieces with the same id. Rolls, rows and the wearer are left for the test to
// fill in.
GearPiece piece(std::string slot, int rarity, int tier, int upgrade = 0,
                std::string weapon_type = "") {
  GearPiece p;
  p.id = slot + "_" + std::to_string(rarity) + "_" + std::to_string(tier);
  p.slot = std::move(slot);
  p.weapon_type = std::move(weapon_type);
  p.rarity = rarity;
  p.tier = tier;
  p.upgrade = upgrade;
  return p;
}

// The aggregate sets open, wiped, stat, value and tier in that order. The tier matters for flat
// statistics, whose effect is multiplied by it, so a test of a higher tier has to pass it.
GearRow open_row(std::string stat, int value, int tier = 1) {
  return GearRow{true, false, std::move(stat), value, tier};
}

// Switches to English for one test and back to Thai afterwards. TearDown also runs when an ASSERT
// ends the test early, so the language cannot leak into the tests that follow.
class EquipmentEnglish : public ::testing::Test {
 protected:
  void SetUp() override { set_language("en"); }
  void TearDown() override { set_language("th"); }
};

// ---- Main statistic, milestones, row effects ----

TEST(EquipmentMainStat, ValuesGrowThreePercentOfBasePerLevel) {
  struct Case {
    const char* slot;
    const char* kind;
    int rarity, tier, upgrade, value;
    const char* key;
  };
  // The value is the unrounded base x tier multiplier x (1 + 0.03 x upgrade), rounded once at the
  // end with halves going up. A helm of 500 at +5 gives 500 x 1.15 = 575. The rarity-2 sword shows
  // why rounding comes last: 7.5 x 4 at tier 3 is 30, whereas the rounded 8 would give 32.
  const Case cases[] = {
      {"weapon", "sword", 4, 1, 0, 12, "p_atk"},
      {"weapon", "sword", 4, 1, 20, 19, "p_atk"},
      {"helm", "", 4, 3, 0, 500, "hp"},
      {"helm", "", 4, 3, 5, 575, "hp"},
      {"helm", "", 4, 3, 10, 650, "hp"},
      {"helm", "", 4, 3, 20, 800, "hp"},
      {"weapon", "sword", 2, 1, 0, 8, "p_atk"},  // 7.5 goes up
      {"weapon", "staff", 2, 1, 0, 7, "m_atk"},  // the staff's rarity-2 base is 14
      {"weapon", "", 2, 3, 0, 30, "p_atk"},      // an empty kind is a sword
      {"ring", "", 4, 3, 0, 8, "atk"},           // 7.5 up; the ring does not grow with the tier
      {"ring", "", 4, 1, 0, 8, "atk"},
      {"shoe", "", 1, 2, 0, 5, "spd"},           // 4.5 up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.slot) + " " + c.kind + " r" + std::to_string(c.rarity) + " t" +
                 std::to_string(c.tier) + " +" + std::to_string(c.upgrade));
    const auto mains = EquipmentDB::main_stats(piece(c.slot, c.rarity, c.tier, c.upgrade, c.kind));
    // Stops the test if the list is empty, because the next lines read its first element.
    ASSERT_EQ(mains.size(), 1u);
    EXPECT_EQ(mains[0].value, c.value);
    EXPECT_EQ(mains[0].key, c.key);
    EXPECT_EQ(mains[0].text, "+" + std::to_string(c.value));
  }
}

TEST(EquipmentMilestone, StepsScaleAndFlatMainsTakeTheTierMultiplier) {
  struct Case {
    const char* slot;
    int tier, upgrade;
    double value;
  };
  // The bonus moves in steps at +5, +10, +15 and +20 and holds in between: a weapon at +9 still
  // has the 0.2 of +5, and a shoe at +19 has what it had at +15. Below +5 there is none. The tier
  // multiplier is 2 at tier 2 and 4 at tier 3.
  const Case cases[] = {
      {"weapon", 1, 4, 0.0},    {"weapon", 1, 5, 0.2},   {"weapon", 1, 9, 0.2},
      {"weapon", 1, 10, 0.5},   {"weapon", 1, 15, 0.9},  {"weapon", 3, 20, 1.5},
      {"necklace", 2, 15, 0.8},  // 2.0 x 0.2 x 2: flat main "hit"
      {"ring", 3, 20, 0.74},     // "atk" is not multiplied by the tier
      {"bracelet", 3, 20, 1.2},  // 1.5 x 0.2 x 4
      {"glove", 2, 10, 0.48},    // 1.2 x 0.2 x 2
      {"earring", 3, 5, 0.4},    // 0.5 x 0.2 x 4
      {"armor", 3, 20, 3.0},     // percent main: no tier multiplier
      {"shoe", 2, 19, 0.44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.slot) + " t" + std::to_string(c.tier) + " +" +
                 std::to_string(c.upgrade));
    EXPECT_NEAR(EquipmentDB::milestone_value(piece(c.slot, 3, c.tier, c.upgrade)), c.value, 1e-9);
  }
}

TEST(EquipmentRows, EffectAndTextByStatisticAndTier) {
  set_language("en");
  struct Case {
    const char* stat;
    int value, tier;
    double effect;
    const char* text;
  };
  // One point of value is worth half a unit, and flat statistics are then multiplied by 1, 2 or 4
  // for tiers 1 to 3: crit 4 at tier 3 gives 4 x 0.5 x 4 = 8. Percent statistics and atk stay
  // unscaled. An unknown statistic counts as flat and shows its id.
  const Case cases[] = {
      {"p_atk", 3, 1, 1.5, "P.ATK +1.5%"},  {"p_atk", 3, 3, 1.5, "P.ATK +1.5%"},
      {"crit", 4, 1, 2.0, "Crit +2"},       {"crit", 4, 3, 8.0, "Crit +8"},
      {"crit_resis", 3, 3, 6.0, "Crit.Resis +6"}, {"free", 5, 2, 5.0, "Free +5"},
      {"free", 5, 1, 2.5, "Free +2.5"},     {"pen", 3, 1, 1.5, "Pen +1.5%"},
      {"atk", 2, 3, 1.0, "ATK +1%"},        {"mystery", 3, 2, 3.0, "mystery +3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    GearRow row = open_row(c.stat, c.value, 1);
    // sub_text writes the tier into the row it is given, and sub_effect reads it from there, so
    // the order of the two calls matters. Without this call crit 4 would still be a tier 1 row
    // with an effect of 2.
    EXPECT_EQ(EquipmentDB::sub_text(row, c.tier), c.text);
    EXPECT_EQ(row.tier, c.tier) << "a tier above 0 is stamped into the row";
    EXPECT_DOUBLE_EQ(EquipmentDB::sub_effect(row), c.effect);
  }
  GearRow row = open_row("crit", 4, 3);
  EXPECT_EQ(EquipmentDB::sub_text(row), "Crit +8") << "tier 0 keeps the row's own tier";
  set_language("th");
}

// ---- Enchant levels, row progress, reveal ----

TEST(EquipmentEnchant, LevelsAndLimits) {
  // EXP is a running total, not the amount within a level. The starts listed below fit 10 x level
  // x (level + 1), so level 5 begins at 300 and 299 is still level 4. Totals below zero give level
  // 0 and totals past 4200 stay at 20.
  const std::pair<int, int> levels[] = {{0, 0},     {19, 0},     {20, 1},    {299, 4},
                                        {300, 5},   {1099, 9},   {1100, 10}, {2400, 15},
                                        {4199, 19}, {4200, 20},  {99999, 20}, {-50, 0}};
  for (const auto& [exp, level] : levels) {
    EXPECT_EQ(EquipmentDB::enchant_level(exp), level) << exp;
  }
  const int starts[][2] = {{1, 20}, {2, 60}, {3, 120}, {4, 200}, {5, 300}, {10, 1100}, {20, 4200}};
  for (const auto& s : starts) EXPECT_EQ(EquipmentDB::level_start_exp(s[0]), s[1]) << s[0];

  // A piece may reach five levels per rarity, and its EXP limit is the total at which that last
  // level starts: rarity 2 stops at level 10 with 1100.
  const int limits[][3] = {{1, 5, 300}, {2, 10, 1100}, {3, 15, 2400}, {4, 20, 4200},
                           {0, 5, 300}, {9, 20, 4200}};  // rarity clamped to 1..4
  for (const auto& l : limits) {
    SCOPED_TRACE(l[0]);
    const GearPiece p = piece("helm", l[0], 1);
    EXPECT_EQ(EquipmentDB::max_level(p), l[1]);
    EXPECT_EQ(EquipmentDB::max_exp(p), l[2]);
  }
  EXPECT_EQ(EquipmentDB::MAX_ENCHANT_EXP, 4200);
}

TEST(EquipmentEnchant, RowProgress) {
  struct Case {
    int exp, row;
    double progress;
  };
  // Each row fills over five levels, so the rows run 0-300, 300-1100, 1100-2400 and 2400-4200 EXP.
  // For row 1, 700 gives (700 - 300) / 800 = 0.5. Totals outside a row's span are held at 0 or 1.
  const Case cases[] = {{700, 1, 0.5}, {200, 1, 0.0}, {5000, 3, 1.0}, {150, 0, 0.5},
                        {300, 0, 1.0}, {1750, 2, 0.5}, {3300, 3, 0.5}, {-10, 0, 0.0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EquipmentDB::row_progress(c.exp, c.row), c.progress)
        << c.exp << " row " << c.row;
  }
}

TEST(EquipmentEnchant, RevealOpensRowsByEnchantLevelAndKeepsWipedRowsClosed) {
  GearPiece p = piece("weapon", 4, 2, 0, "sword");
  // reveal builds the rows from these rolls, one row for each roll in the same order, and stamps
  // the piece's tier into them.
  p.rolls = {{"p_atk", 3}, {"crit_dmg", 2}, {"p_atk", 4}, {"crit_dmg", 1}};
  p.enchant_exp = 1100;
  // 1100 EXP is level 10, enough for rows 0 and 1. Row 0 is listed as wiped, so it stays closed
  // and does not show its roll.
  p.wiped = {0};
  EquipmentDB::reveal(p);
  EXPECT_EQ(p.enchant_level, 10);
  ASSERT_EQ(p.rows.size(), 4u);
  EXPECT_EQ(p.rows[0], (GearRow{false, true, "", 0, 2}));
  EXPECT_EQ(p.rows[1], (GearRow{true, false, "crit_dmg", 2, 2}));
  // A row that is not open yet gives away neither the statistic nor the value that is already
  // rolled for it.
  EXPECT_EQ(p.rows[2], (GearRow{false, false, "", 0, 2}));
  EXPECT_EQ(p.rows[3], (GearRow{false, false, "", 0, 2}));

  GearPiece rare = piece("helm", 2, 1);
  rare.rolls = {{"hp", 2}, {"hp", 3}};
  rare.enchant_exp = 1099;
  EquipmentDB::reveal(rare);
  EXPECT_TRUE(rare.rows[0].open);
  EXPECT_FALSE(rare.rows[1].open) << "a Rare piece's second row opens at 1100 EXP";
  rare.enchant_exp = 1100;
  // Calling reveal again on the same piece rebuilds its rows, so it can be repeated after each
  // gain of EXP; the rolls remain in the piece.
  EquipmentDB::reveal(rare);
  EXPECT_TRUE(rare.rows[1].open);
}

// ---- Stars ----

TEST(EquipmentStars, RowStarsOverEachRange) {
  struct Case {
    const char* stat;
    std::vector<int> values;
    std::vector<int> stars;
  };
  // Stars spread a value over its range and round: 1 + 4 x (value - low) / (high - low). For p_def
  // with 3..6, a 4 gives 2.33 and so 2 stars, and a 5 gives 3.67 and so 4. An unknown statistic
  // uses the range 1..5.
  const Case cases[] = {
      {"p_def", {3, 4, 5, 6}, {1, 2, 4, 5}},
      {"free", {2, 3, 4, 5}, {1, 2, 4, 5}},
      {"hp", {2, 3, 4}, {1, 3, 5}},
      {"crit_dmg", {1, 2, 3}, {1, 3, 5}},
      {"crit", {3, 4, 5}, {1, 3, 5}},
      {"unknown_stat", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(EquipmentDB::row_stars(open_row(c.stat, c.values[i])), c.stars[i])
          << c.stat << " " << c.values[i];
    }
  }
  // The 4 would be worth five stars for hp, but a closed row scores 0 whatever it holds.
  GearRow closed{false, false, "hp", 4, 1};
  EXPECT_EQ(EquipmentDB::row_stars(closed), 0);
  EXPECT_EQ(EquipmentDB::row_stars(open_row("hp", 99)), 5) << "out of range still 1..5";
}

TEST(EquipmentStars, PieceAverageAndLeastValues) {
  GearPiece p = piece("armor", 3, 1);
  // The average covers open rows and drops the fraction: (5 + 2) / 2 = 3.5 becomes 3. Counting the
  // closed row as well would give 2.
  p.rows = {open_row("p_def", 6), open_row("p_def", 4), GearRow{}};  // 5 and 2 stars, one closed
  EXPECT_EQ(EquipmentDB::item_stars(p), 3);
  // With no open row there is nothing to average, and the answer is 0 instead of a division by
  // zero.
  p.rows = {GearRow{}, GearRow{false, true, "", 0, 1}};
  EXPECT_EQ(EquipmentDB::item_stars(p), 0);

  // Some star counts do not occur for a statistic, so the least value may land above the target.
  // For p_def a 4 has two stars and a 5 already has four, which makes 5 the least value for three.
  const std::pair<const char*, int> three_stars[] = {
      {"p_atk", 3}, {"hp", 3}, {"crit_dmg", 2}, {"atk", 2}, {"crit", 4},
      {"hit", 4},   {"free", 4}, {"p_def", 5}, {"m_def", 5}};
  for (const auto& [stat, least] : three_stars) {
    EXPECT_EQ(EquipmentDB::min_value_for_stars(stat, 2, 3), least) << stat;
  }
  EXPECT_EQ(EquipmentDB::min_value_for_stars("hp", 1, 9), 4) << "none reaches: the range's top";

  core::Rng rng(7);
  std::set<int> seen;
  // Asking for three stars narrows the p_def range 3..6 to 5..6. The fixed seed makes the 200
  // draws the same in each run, and the set has to hold both values and nothing below them.
  for (int i = 0; i < 200; ++i) seen.insert(EquipmentDB::roll_at_least_stars("p_def", 3, 3, rng));
  EXPECT_EQ(seen, (std::set<int>{5, 6}));
}

// ---- Texts ----

TEST_F(EquipmentEnglish, NamesAndTitles) {
  EXPECT_EQ(EquipmentDB::title(piece("weapon", 3, 1, 0, "sword")), "Epic Sword");
  EXPECT_EQ(EquipmentDB::title(piece("weapon", 2, 1, 0, "staff")), "Rare Staff");
  // A weapon without a kind is named as a sword, in line with its main statistic.
  EXPECT_EQ(EquipmentDB::title(piece("weapon", 4, 1, 0, "")), "Legendary Sword");
  EXPECT_EQ(EquipmentDB::title(piece("helm", 1, 1)), "Common Helm");
  EXPECT_EQ(EquipmentDB::tier_text(piece("helm", 1, 2)), "Tier II");
  // Tier texts clamp to I..V, a wider span than the tiers 1 to 3 that normalize lets through.
  // rarity_name clamps too, but its lowest entry is an empty name.
  EXPECT_EQ(EquipmentDB::tier_text(piece("helm", 1, 0)), "Tier I");
  EXPECT_EQ(EquipmentDB::tier_text(piece("helm", 1, 9)), "Tier V");
  EXPECT_EQ(EquipmentDB::rarity_name(-3), "");
  EXPECT_EQ(EquipmentDB::rarity_name(7), "Legendary");
  EXPECT_EQ(EquipmentDB::slot_name("sword"), "Sword");
  // An unknown slot id is made readable in English by splitting and capitalising it, while an
  // unknown statistic id is shown unchanged.
  EXPECT_EQ(EquipmentDB::slot_name("magic_orb"), "Magic Orb");
  EXPECT_EQ(EquipmentDB::stat_name("crit_dmg"), "Crit.Dmg");
  EXPECT_EQ(EquipmentDB::stat_name("zzz"), "zzz");
  EXPECT_EQ(EquipmentDB::sub_suffix("spd"), "%");
  EXPECT_EQ(EquipmentDB::sub_suffix("hit"), "");
  EXPECT_EQ(EquipmentDB::material_name("divezi_radiant"), "Radiant Divezi");
}

TEST(EquipmentTexts, EveryNameHasAThaiTwin) {
  set_language("th");
  // Each pass has to begin in Thai, because the first name is read before the switch to English.
  // The language is therefore set back at the end of the loop body.
  for (auto slot : EquipmentDB::SLOTS) {
    const std::string th = EquipmentDB::slot_name(slot);
    set_language("en");
    EXPECT_NE(th, EquipmentDB::slot_name(slot)) << slot;
    set_language("th");
  }
  for (int r = 1; r <= 4; ++r) {
    const std::string th = EquipmentDB::rarity_name(r);
    set_language("en");
    EXPECT_NE(th, EquipmentDB::rarity_name(r)) << r;
    set_language("th");
  }
  EXPECT_EQ(EquipmentDB::slot_name("staff"), "คทา");
  EXPECT_EQ(EquipmentDB::slot_name("magic_orb"), "magic_orb") << "outside the Thai table: the id";
  // Thai puts the kind before the rarity, the reverse of the English title, so the title cannot be
  // built by swapping in translated words.
  EXPECT_EQ(EquipmentDB::title(piece("weapon", 3, 1, 0, "sword")), "ดาบ มหากาพย์");
  EXPECT_EQ(EquipmentDB::stat_name("crit_dmg"), "Crit.Dmg") << "stat names are the same in Thai";
}

TEST(EquipmentTexts, MaterialArt) {
  // File names do not follow from the ids: exp_potion uses soul_power.png and some names have
  // capitals. Ids starting with shard_ share one picture, even with nothing after the prefix.
  const std::pair<const char*, const char*> cases[] = {
      {"shard_aiden", "assets/items/materials/hero_shard.png"},
      {"shard_", "assets/items/materials/hero_shard.png"},
      {"exp_potion", "assets/items/materials/soul_power.png"},
      {"enchant_stone", "assets/items/materials/divezi.png"},
      {"soul_crystal", "assets/items/materials/Soul_Crystal.png"},
      {"soul_fragment", "assets/items/materials/Soul_Fragment.png"},
      {"torlite", "assets/items/materials/torlite.png"},
      {"reforge_crystal", "assets/items/materials/reforge_crystal.png"},
      // Ids come from the server: nothing that could leave the folder becomes a path.
      {"../../etc/passwd", ""},
      {"a/b", ""},
      {"", ""},
  };
  for (const auto& [id, path] : cases) EXPECT_EQ(EquipmentDB::material_art(id), path) << id;
}

// ---- Fitting and wearing ----

TEST(EquipmentWear, FitsByWeaponKind) {
  // Only weapons are tied to a hero. A weapon without a kind is treated as a sword, so it fits
  // aiden but not nerissa, and a hero id outside the table can take a sword.
  EXPECT_FALSE(EquipmentDB::fits(piece("weapon", 1, 1, 0, "staff"), "aiden"));
  EXPECT_TRUE(EquipmentDB::fits(piece("weapon", 1, 1, 0, "staff"), "lumi"));
  EXPECT_TRUE(EquipmentDB::fits(piece("weapon", 1, 1, 0, ""), "aiden"));
  EXPECT_FALSE(EquipmentDB::fits(piece("weapon", 1, 1, 0, ""), "nerissa"));
  EXPECT_TRUE(EquipmentDB::fits(piece("weapon", 1, 1, 0, "sword"), "nobody"));
  EXPECT_TRUE(EquipmentDB::fits(piece("helm", 1, 1), "lumi"));
  EXPECT_TRUE(EquipmentDB::fits(piece("helm", 1, 1), "aiden"));
}

TEST(EquipmentWear, WornByTakesTheLaterPieceOfASlot) {
  GearList items = {piece("helm", 1, 1), piece("helm", 2, 1), piece("ring", 1, 1),
                    piece("armor", 1, 1), piece("cape", 4, 3)};
  // Two helms name the same wearer here, a state that worn_by settles by letting the later entry
  // in the list win.
  items[0].equipped_hero = items[1].equipped_hero = items[2].equipped_hero = "aiden#1";
  items[4].equipped_hero = "aiden#1";  // not one of the ten slots: worn nowhere
  items[3].equipped_hero = "lumi#1";
  const auto worn = EquipmentDB::worn_by(items, "aiden#1");
  ASSERT_EQ(worn.size(), 2u);
  // The result points into the given list and holds no copies, so the list must outlive it and
  // must not be resized while it is in use.
  EXPECT_EQ(worn.at("helm"), &items[1]);
  EXPECT_EQ(worn.at("ring"), &items[2]);
  EXPECT_TRUE(EquipmentDB::worn_by(items, "").empty()) << "bag pieces are worn by nobody";
}

// ---- Applying gear ----

HeroData hero(int p_atk, int m_atk = 0) {
  // copy_id is what a piece's equipped_hero is compared with. Fields not set here keep their
  // defaults, among them the 1000 health that the last test of this group counts on.
  HeroData d;
  d.hero_id = "aiden";
  d.copy_id = "aiden#1";
  d.base_p_atk = p_atk;
  d.base_m_atk = m_atk;
  return d;
}

TEST(EquipmentApplyGear, LegendarySwordAtTwentyGivesOneHundredTwentyOne) {
  HeroData d = hero(100);
  GearPiece sword = piece("weapon", 4, 1, 20, "sword");
  sword.equipped_hero = "aiden#1";
  // The main value is added first and the percentage is taken of the sum, so the milestone also
  // raises what the sword itself gives.
  EquipmentDB::apply_gear(d, {sword});
  EXPECT_EQ(d.base_p_atk, 121);  // (100 + 19) x 1.015 = 120.785
  EXPECT_EQ(d.base_m_atk, 0);
  // gear_atk_pct collects percentages of "atk", which count for both attacks. The sword's bonus is
  // on p_atk alone and so leaves it at zero.
  EXPECT_DOUBLE_EQ(d.gear_atk_pct, 0.0);
}

TEST(EquipmentApplyGear, RingAddsToBothAttacksAndRecordsItsPercent) {
  HeroData d = hero(100, 0);
  GearPiece ring = piece("ring", 4, 3, 20);
  ring.equipped_hero = "aiden#1";
  // The rows are of tier 3, yet atk 2 gives 1 % and pen 3 gives 1.5, since neither grows with the
  // tier. The wiped row and the closed row add nothing.
  ring.rows = {open_row("atk", 2, 3), open_row("pen", 3, 3), GearRow{false, true, "", 0, 3},
               GearRow{}};
  EquipmentDB::apply_gear(d, {ring});
  // main 7.5 x 1.6 = 12 on both attacks; milestone 0.74 % + row 1 % on both; pen 1.5 flat.
  EXPECT_EQ(d.base_p_atk, 114);  // 112 x 1.0174 = 113.95
  EXPECT_EQ(d.base_m_atk, 12);   // 12 x 1.0174 = 12.2
  EXPECT_NEAR(d.gear_atk_pct, 1.74, 1e-9);
  EXPECT_DOUBLE_EQ(d.base_penetration, 1.5);
  // The gear's share is recorded in gear_atk_pct and not in base_atk_pct, so the percentage is
  // already worked into the attacks and must not be applied a second time from there.
  EXPECT_DOUBLE_EQ(d.base_atk_pct, 0.0);
}

TEST(EquipmentApplyGear, FlatAndPercentFieldsAcrossSeveralPieces) {
  HeroData d = hero(100);
  d.base_max_hp = 1000;
  d.base_accuracy = 0.0;
  d.base_crit = 15.0;
  GearPiece helm = piece("helm", 2, 1, 5);  // main 150 x 0.5 x 1.15 = 86.25 -> 86; milestone 0.2 %
  helm.rows = {open_row("hp", 4), open_row("debuff_resis", 3)};  // 2 %, 1.5 flat
  GearPiece necklace = piece("necklace", 3, 2, 15);  // main 30 x 0.5 x 1.45 = 21.75 -> 22; 0.8 flat
  // 5 flat crit; a closed row gives nothing even when it names a statistic.
  necklace.rows = {open_row("crit", 5, 2), GearRow{false, false, "hit", 5, 2}, GearRow{}};
  GearPiece other = piece("glove", 4, 3, 20);
  other.equipped_hero = "lumi#1";
  helm.equipped_hero = necklace.equipped_hero = "aiden#1";
  EquipmentDB::apply_gear(d, {helm, necklace, other});
  // The helm's main is rounded to 86 before it is added, and its two percentages are summed, 0.2 +
  // 2 = 2.2, instead of being applied one after the other.
  EXPECT_EQ(d.base_max_hp, 1110);  // 1086 x 1.022 = 1109.89
  EXPECT_DOUBLE_EQ(d.base_debuff_resis, 1.5);
  // 22 from the main plus 0.8 from the milestone: fields that hold decimals keep the fraction,
  // while health and the attacks are rounded to whole numbers.
  EXPECT_DOUBLE_EQ(d.base_accuracy, 22.8);
  // The row's 5 points at tier 2 give 5 x 0.5 x 2 = 5, added to the 15 the hero already has.
  EXPECT_DOUBLE_EQ(d.base_crit, 20.0);
  EXPECT_DOUBLE_EQ(d.base_evasion, 0.0) << "another copy's glove counts for nothing";
  EXPECT_EQ(d.base_p_atk, 100);
}

TEST(EquipmentApplyGear, NothingWornLeavesTheRecordUntouched) {
  HeroData d = hero(100);
  GearPiece helm = piece("helm", 4, 3, 20);
  // Ownership is compared on the full copy id, so gear of aiden#2 does not reach aiden#1 although
  // both are the same hero.
  helm.equipped_hero = "aiden#2";
  EquipmentDB::apply_gear(d, {helm});
  HeroData fresh = hero(100);
  EXPECT_EQ(d.base_max_hp, fresh.base_max_hp);
  // Without a copy id the hero id is the owner.
  HeroData guest = hero(100);
  guest.copy_id.clear();
  helm.equipped_hero = "aiden";
  EquipmentDB::apply_gear(guest, {helm});
  EXPECT_EQ(guest.base_max_hp, 1827);  // (1000 + 800) x 1.015
}

// ---- Making pieces ----

TEST(EquipmentMake, PiecesOfEverySlotRollFromTheirPool) {
  // Ids of new pieces carry the time in microseconds, so a fixed clock gives a known lower bound:
  // 1700000000.25 seconds is 1700000000250000.
  core::set_unix_time_override(1700000000.25);
  core::Rng rng(42);
  // An unknown weapon kind becomes a sword, and a kind passed for another slot, as with the helm
  // below, is dropped.
  GearPiece sword = EquipmentDB::make_piece("weapon", "axe", 3, 2, rng);
  EXPECT_EQ(sword.weapon_type, "sword");
  EXPECT_EQ(sword.tier, 2);
  EXPECT_EQ(sword.rarity, 3);
  EXPECT_EQ(sword.upgrade, 0);
  EXPECT_EQ(sword.enchant_exp, 0);
  EXPECT_FALSE(sword.locked);
  EXPECT_TRUE(sword.equipped_hero.empty());
  // "local_<microseconds>_f", never the same twice even within one microsecond.
  ASSERT_TRUE(sword.id.starts_with("local_") && sword.id.ends_with("_f")) << sword.id;
  // substr(6) skips "local_", and stoll stops by itself at the underscore after the digits.
  EXPECT_GE(std::stoll(sword.id.substr(6)), 1700000000250000LL);
  EXPECT_NE(EquipmentDB::make_piece("weapon", "sword", 3, 2, rng).id, sword.id);
  ASSERT_EQ(sword.rolls.size(), 3u);
  ASSERT_EQ(sword.rows.size(), 3u);
  // Rolls are fixed when the piece is made, but its rows stay closed until enchanting reveals
  // them.
  for (const auto& row : sword.rows) EXPECT_FALSE(row.open);
  for (const auto& roll : sword.rolls) {
    EXPECT_TRUE(roll.stat == "p_atk" || roll.stat == "crit_dmg") << roll.stat;
  }
  GearPiece helm = EquipmentDB::make_piece("helm", "staff", 1, 1, rng);
  EXPECT_EQ(helm.weapon_type, "");
  // Gives the real clock back before the remaining checks, and to the tests that run later in the
  // same process.
  core::set_unix_time_override(std::nullopt);

  for (auto slot : EquipmentDB::SLOTS) {
    for (int tier = 1; tier <= 3; ++tier) {
      const GearPiece p = EquipmentDB::make_piece(slot, "staff", 4, tier, rng);
      const TierDef& def = EquipmentDB::def_for(p);
      for (const auto& roll : p.rolls) {
        // Rolls may come only from the two statistics in the pool of the piece's definition, each
        // within the range for that statistic and tier.
        EXPECT_TRUE(roll.stat == def.pool[0] || roll.stat == def.pool[1]) << slot;
        const RollRange r = EquipmentDB::range_of(roll.stat, tier);
        EXPECT_GE(roll.value, r.lo);
        EXPECT_LE(roll.value, r.hi);
      }
    }
  }
}

TEST(EquipmentMake, SampleDrawsTierOnePiecesWithDistinctIds) {
  core::Rng rng(3);
  const GearList pieces = EquipmentDB::sample(400, rng);
  ASSERT_EQ(pieces.size(), 400u);
  std::set<std::string> ids;
  // Five entries let the rarities 1 to 4 serve directly as indices, with entry 0 unused.
  int rarity_count[5] = {};
  for (const auto& p : pieces) {
    ids.insert(p.id);
    EXPECT_EQ(p.tier, 1);
    ++rarity_count[p.rarity];
  }
  EXPECT_EQ(ids.size(), 400u);
  // Common pieces must be drawn most often, with each higher rarity less often than the one
  // before. The fixed seed keeps these counts from varying between runs.
  EXPECT_GT(rarity_count[1], rarity_count[2]);
  EXPECT_GT(rarity_count[2], rarity_count[3]);
  EXPECT_GT(rarity_count[3], rarity_count[4]);
}

// ---- Records from outside ----

TEST(EquipmentNormalize, ServerRecordsReadWithTheirDefaults) {
  // The first record carries null texts and lacks a tier and rarity, and the second gives its
  // rarity as a string. A null becomes an empty text, a missing number becomes 1, and "2" is read
  // as 2.
  const json list = json::parse(R"([
    {"id": "a", "slot": "weapon", "weapon_type": null, "equipped_hero": null,
     "rows": [{"open": true, "stat": "p_atk", "value": 3}, {"open": false}]},
    {"id": "b", "slot": "ring", "tier": 3, "rarity": "2", "upgrade": 7, "enchant_exp": 400,
     "locked": true, "equipped_hero": "mira#2", "market_state": "listed", "enchant_level": 5,
     "rows": [{"open": true, "stat": "pen", "value": 2}, {"open": false}]}
  ])");
  const GearList items = EquipmentDB::normalize(list);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].weapon_type, "");
  EXPECT_EQ(items[0].equipped_hero, "");
  EXPECT_EQ(items[0].tier, 1);
  EXPECT_EQ(items[0].rarity, 1);
  EXPECT_EQ(items[0].market_state, "none");
  ASSERT_EQ(items[0].rows.size(), 1u) << "a Common piece has one row";
  EXPECT_EQ(items[1].rarity, 2);
  EXPECT_TRUE(items[1].locked);
  EXPECT_EQ(items[1].market_state, "listed");
  EXPECT_EQ(items[1].enchant_level, 5) << "server pieces are not revealed";
  ASSERT_EQ(items[1].rows.size(), 2u);
  // The rows in the record have no tier of their own; they take it from the piece, because the
  // effect of a row is computed from the row alone.
  EXPECT_EQ(items[1].rows[0].tier, 3);
  EXPECT_EQ(items[1].rows[1].tier, 3);

  // The record survives a round trip through its JSON form.
  GearList again = {GearPiece::from_json(items[1].to_json())};
  // This form of normalize works on the list in place. The comparison covers the whole piece, so
  // it also shows that a piece already normalized comes through a second pass unchanged.
  EquipmentDB::normalize(again);
  EXPECT_EQ(again[0], items[1]);
}

TEST(EquipmentNormalize, HostilePiecesAreCleaned) {
  struct Case {
    const char* what;
    const char* record;
    std::function<void(const GearList&)> check;
  };
  // Each case is a raw JSON list with a check of the list that normalize returns. Besides plain
  // clamping, look at the wiped indices: [2,-1,2,0,40,"1"] loses -1, 40 and the repeated 2, reads
  // the string as 1, and ends sorted as 0, 1, 2.
  const Case cases[] = {
      {"tier and rarity clamp", R"([{"id":"x","slot":"helm","tier":99,"rarity":-4}])",
       [](const GearList& l) {
         EXPECT_EQ(l[0].tier, 3);
         EXPECT_EQ(l[0].rarity, 1);
       }},
      {"numbers far outside", R"([{"id":"x","slot":"helm","tier":1e30,"rarity":-1e300,"upgrade":1e19}])",
       [](const GearList& l) {
         // 1e30 and 1e19 do not fit an int, and converting such a value directly is undefined, so
         // the limit has to be applied before the conversion.
         EXPECT_EQ(l[0].tier, 3);
         EXPECT_EQ(l[0].rarity, 1);
         EXPECT_EQ(l[0].upgrade, 20);
       }},
      {"tier below", R"([{"id":"x","slot":"helm","tier":-7,"rarity":40}])",
       [](const GearList& l) {
         EXPECT_EQ(l[0].tier, 1);
         EXPECT_EQ(l[0].rarity, 4);
       }},
      {"upgrade clamps", R"([{"id":"x","slot":"helm","upgrade":999}, {"id":"y","slot":"helm","upgrade":-3}])",
       [](const GearList& l) {
         EXPECT_EQ(l[0].upgrade, 20);
         EXPECT_EQ(l[1].upgrade, 0);
       }},
      {"exp inside the piece's limit",
       R"([{"id":"x","slot":"helm","rarity":2,"enchant_exp":99999999999,"enchant_level":77},
           {"id":"y","slot":"helm","enchant_exp":-5}])",
       [](const GearList& l) {
         // The limit depends on the rarity, so that has to be settled first: rarity 2 allows 1100
         // EXP, and the claimed level 77 comes down to 10.
         EXPECT_EQ(l[0].enchant_exp, 1100);
         EXPECT_EQ(l[0].enchant_level, 10);
         EXPECT_EQ(l[1].enchant_exp, 0);
       }},
      {"row values inside their ranges",
       R"([{"id":"x","slot":"armor","rarity":4,"rows":[
           {"open":true,"stat":"p_def","value":1000},{"open":true,"stat":"crit_def","value":-9},
           {"open":true,"stat":"weird","value":77},{"open":true,"stat":"p_def"}],
           "rolls":[{"stat":"hp","value":50},{"stat":"p_def","value":0}]}])",
       [](const GearList& l) {
         // Bounds follow the statistic: p_def is held to 3..6, crit_def does not go below 1, and
         // the unknown name uses 1..5. Rolls are held in the same way as rows, so hp 50 becomes 4.
         EXPECT_EQ(l[0].rows[0].value, 6);
         EXPECT_EQ(l[0].rows[1].value, 1);
         EXPECT_EQ(l[0].rows[2].value, 5);
         EXPECT_EQ(l[0].rows[3].value, 3) << "a missing value counts as the range's bottom";
         EXPECT_EQ(l[0].rolls[0].value, 4);
         EXPECT_EQ(l[0].rolls[1].value, 3);
       }},
      {"no more rows than the rarity",
       R"([{"id":"x","slot":"helm","rarity":2,"rows":[{"open":true,"stat":"hp","value":3},
           {"open":true,"stat":"hp","value":3},{"open":true,"stat":"hp","value":3},
           {"open":true,"stat":"hp","value":3},{"open":true,"stat":"hp","value":3}]}])",
       [](const GearList& l) { EXPECT_EQ(l[0].rows.size(), 2u); }},
      {"wiped indices inside the rows, once, in order",
       R"([{"id":"x","slot":"helm","rarity":3,"wiped":[2,-1,2,0,40,"1"],
           "rolls":[{"stat":"hp","value":3},{"stat":"hp","value":3},{"stat":"hp","value":3}]}])",
       [](const GearList& l) { EXPECT_EQ(l[0].wiped, (std::vector<int>{0, 1, 2})); }},
      {"a wiped row is never open",
       R"([{"id":"x","slot":"helm","rows":[{"open":true,"wiped":true,"stat":"hp","value":3}]}])",
       [](const GearList& l) { EXPECT_FALSE(l[0].rows[0].open); }},
      {"weapon kinds", R"([{"id":"x","slot":"weapon","weapon_type":"laser"},
           {"id":"y","slot":"helm","weapon_type":"staff"},{"id":"z","slot":"weapon","weapon_type":"staff"}])",
       [](const GearList& l) {
         // A weapon of an unknown kind becomes a sword, and a kind on anything but a weapon is
         // removed.
         EXPECT_EQ(l[0].weapon_type, "sword");
         EXPECT_EQ(l[1].weapon_type, "");
         EXPECT_EQ(l[2].weapon_type, "staff");
       }},
      {"unknown slots and duplicate ids dropped",
       R"([{"id":"x","slot":"cape"},{"id":"y","slot":"helm"},{"id":"y","slot":"ring"},{"id":"w"}, 5, null])",
       [](const GearList& l) {
         // One of six entries is left: an unknown slot, a missing slot and the two values that are
         // not objects are dropped, and of the two pieces named "y" the first one stays.
         ASSERT_EQ(l.size(), 1u);
         EXPECT_EQ(l[0].slot, "helm");
       }},
      {"one piece per slot on each wearer",
       R"([{"id":"a","slot":"helm","equipped_hero":"aiden#1"},{"id":"b","slot":"helm","equipped_hero":"aiden#1"},
           {"id":"c","slot":"helm","equipped_hero":"lumi#1"},{"id":"d","slot":"ring","equipped_hero":"aiden#1"}])",
       [](const GearList& l) {
         ASSERT_EQ(l.size(), 4u);
         // The earlier helm is taken off but stays in the list, so the wearer keeps the later one,
         // the same choice worn_by makes. The limit holds per wearer and slot, which is why the
         // helm on lumi#1 is not touched.
         EXPECT_EQ(l[0].equipped_hero, "");
         EXPECT_EQ(l[1].equipped_hero, "aiden#1");
         EXPECT_EQ(l[2].equipped_hero, "lumi#1");
         EXPECT_EQ(l[3].equipped_hero, "aiden#1");
       }},
      {"wrong kinds of values read as defaults",
       R"([{"id":"x","slot":"helm","tier":"high","rarity":{},"upgrade":[1],"rows":{"a":1},"rolls":"no"}])",
       [](const GearList& l) {
         // A value of the wrong type counts as missing, so one bad field does not cost the player
         // the piece.
         EXPECT_EQ(l[0].tier, 1);
         EXPECT_EQ(l[0].rarity, 1);
         EXPECT_EQ(l[0].upgrade, 0);
         EXPECT_TRUE(l[0].rows.empty());
         EXPECT_TRUE(l[0].rolls.empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GearList items = EquipmentDB::normalize(json::parse(c.record));
    // The checks read l[0] without looking at the size, so an empty list has to end the test here.
    ASSERT_FALSE(items.empty());
    c.check(items);
    // Whatever came in, every table read of the cleaned pieces stays inside its table.
    for (const auto& p : items) {
      (void)EquipmentDB::main_stats(p);
      (void)EquipmentDB::milestone_value(p);
      (void)EquipmentDB::item_stars(p);
      (void)EquipmentDB::sell_price(p);
      (void)EquipmentDB::upgrade_cost(p);
      for (const auto& row : p.rows) EXPECT_LE(EquipmentDB::row_stars(row, p.tier), 5);
    }
  }
  // JSON that is not a list gives an empty list instead of an exception.
  EXPECT_TRUE(EquipmentDB::normalize(json::parse(R"({"not":"a list"})")).empty());
}

}  // namespace
}  // namespace torlune::data

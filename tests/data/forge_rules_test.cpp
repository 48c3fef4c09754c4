// Forge rules: the upgrade numbers and attempt, enchant with radiant re-rolls and the EXP cap,
// wipe, sale and fuse; every refusal leaves the piece as it was and spends nothing.
#include "data/forge_rules.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "core/rng.hpp"
#include "data/equipment_db.hpp"

namespace torlune::data {
namespace {

// A random source whose uniform draws in [0, 1) are scripted; whole-number draws stay seeded.
class ScriptedRng : public core::Rng {
 public:
  // The seed is fixed at 11, so whole-number draws repeat from run to run while the list supplies
  // the uniform ones. The list may be empty, which turns the first call to randf into a test
  // failure.
  explicit ScriptedRng(std::initializer_list<double> draws) : core::Rng(11), _draws(draws) {}
  double randf() override {
    if (_draws.empty()) {
      // ADD_FAILURE records the failure without leaving the function, so a value must still be
      // returned here. Going on to front() with an empty deque would be undefined behaviour.
      ADD_FAILURE() << "unexpected draw";
      return 0.0;
    }
    const double v = _draws.front();
    _draws.pop_front();
    return v;
  }
  // The counterpart of the failure in randf: that one catches a draw too many, this lets a test
  // catch a draw too few.
  size_t left() const { return _draws.size(); }

 private:
  std::deque<double> _draws;
};

// Builds a piece with just the fields the rules tests vary. The id comes from the slot, so two
// pieces of the same slot share an id unless the test changes it.
GearPiece piece(std::string slot, int rarity, int tier, int upgrade = 0) {
  GearPiece p;
  // This must come before the move on the next line, which leaves slot in an unspecified state.
  p.id = "p_" + slot;
  p.slot = std::move(slot);
  p.rarity = rarity;
  p.tier = tier;
  p.upgrade = upgrade;
  return p;
}

// Holds far more of everything than a single action here costs, so a refusal in a test comes from
// the one thing that test takes away.
ForgeMaterials plenty() {
  ForgeMaterials m;
  m.torlite = m.torlite_radiant = m.enchant_stone = m.divezi_radiant = m.reforge_crystal = 1000;
  m.gold = 1000000;
  return m;
}

// ---- Upgrade numbers ----

TEST(ForgeUpgradeNumbers, EveryLevelOfTheTable) {
  // From +n: base chance, tier-1 torlite and gold.
  const int base[20] = {100, 100, 100, 63, 60, 56, 49, 46, 42, 39,
                        35,  32,  28,  25, 21, 18, 15, 14, 12, 11};
  // At tier 1 these are the plain counts. Higher tiers multiply them, as the tier test below
  // checks.
  const int torlite[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
  for (int level = 0; level < 20; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(EquipmentDB::base_chance(level), base[level]);
    GearPiece p = piece("helm", 1, 1, level);
    EXPECT_EQ(EquipmentDB::upgrade_cost(p), torlite[level]);
    EXPECT_EQ(EquipmentDB::upgrade_gold(p), 10 * (level + 1));
  }
  // Levels outside the table use its nearest end: below 0 reads as +0, and 20 or more reads as
  // +19.
  EXPECT_EQ(EquipmentDB::base_chance(-4), 100);
  EXPECT_EQ(EquipmentDB::base_chance(20), 11);
  EXPECT_EQ(EquipmentDB::base_chance(500), 11);
}

// The chance is the base plus 3 for each failure, with at most 30 from failures, plus 10 for
// radiant, and 100 at most. At +7 with 3 failures and radiant that is 46 + 9 + 10 = 65.
TEST(ForgeUpgradeNumbers, ChanceWithPityAndRadiant) {
  struct Case {
    int level, fails;
    bool radiant;
    int chance;
  };
  // The edges are here on purpose: 12 and 40 failures count as 10, -3 counts as 0, and +3 with 10
  // failures and radiant sums to 63 + 30 + 10 = 103 but gives 100.
  const Case cases[] = {
      {7, 3, true, 65},  {10, 12, false, 65}, {2, 0, false, 100}, {3, 0, false, 63},
      {3, 3, false, 72}, {3, 10, false, 93},  {3, 40, false, 93}, {3, 10, true, 100},
      {19, 0, true, 21}, {20, 0, false, 11},  {5, -3, false, 56},  {0, 0, true, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EquipmentDB::upgrade_chance(piece("helm", 2, 1, c.level), c.fails, c.radiant), c.chance)
        << "+" << c.level << " fails " << c.fails << (c.radiant ? " radiant" : "");
  }
}

// Both costs double with each tier, so the factors are 1, 2 and 4. At +18 and tier 3 that is 4 * 4
// = 16 torlite and 190 * 4 = 760 gold.
TEST(ForgeUpgradeNumbers, TorliteAndGoldScaleWithTheTier) {
  struct Case {
    int level, tier, torlite, gold;
  };
  // The last case lies past the table: at +20 the torlite stays at the +19 amount of 4, while the
  // gold goes on growing to 10 * 21 = 210.
  const Case cases[] = {{12, 2, 4, 260}, {18, 3, 16, 760}, {0, 2, 2, 20}, {0, 1, 1, 10},
                        {19, 1, 4, 200}, {15, 1, 3, 160}, {11, 3, 4, 480}, {20, 1, 4, 210}};
  for (const auto& c : cases) {
    SCOPED_TRACE("+" + std::to_string(c.level) + " tier " + std::to_string(c.tier));
    const GearPiece p = piece("armor", 3, c.tier, c.level);
    EXPECT_EQ(EquipmentDB::upgrade_cost(p), c.torlite);
    EXPECT_EQ(EquipmentDB::upgrade_gold(p), c.gold);
  }
}

// Levels up to +5, and the safe levels +10 and +15, never drop. Elsewhere a drop of one level
// still lands on or above the safe level, as from +6 to +5.
TEST(ForgeUpgradeNumbers, DropAndSafeLevels) {
  // Whether a failed try from +0 .. +19 may lower the level.
  const bool lowers[20] = {false, false, false, false, false, false, true, true, true, true,
                           false, true,  true,  true,  true,  false, true, true, true, true};
  for (int level = 0; level < 20; ++level) {
    EXPECT_EQ(EquipmentDB::can_drop(level), lowers[level]) << level;
    // A failure lowers by one level at most and never below the safe level.
    if (lowers[level]) {
      // Ties the two functions together: if the drop table and the safe levels are edited apart
      // from each other, a drop could pass below the safe level and this fails.
      EXPECT_GE(level - 1, EquipmentDB::safe_level(level)) << level;
    }
  }
  // The safe level is the level rounded down to a multiple of 5, and 0 for negative input. It is
  // not capped at +20, so 25 gives 20 for its own block only if the cap below holds: the expected
  // value for 25 is 20.
  const int safe[][2] = {{0, 0}, {4, 0}, {5, 5}, {9, 5}, {10, 10}, {14, 10},
                         {15, 15}, {19, 15}, {20, 20}, {25, 20}, {-2, 0}};
  for (const auto& s : safe) EXPECT_EQ(EquipmentDB::safe_level(s[0]), s[1]) << s[0];
}

// ---- Upgrade attempt ----

TEST(ForgeUpgrade, SuccessRaisesTheLevelAndClearsThePity) {
  // One draw only: a success must not ask for the second draw that decides a drop, or the empty
  // script reports it.
  ScriptedRng rng{0.4499};  // 44.99 < 46 (+7)
  const GearPiece p = piece("weapon", 3, 2, 7);
  const UpgradeResult r = ForgeRules::upgrade(p, 4, false, plenty(), rng);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.chance, 58);  // 46 + 12
  EXPECT_TRUE(r.success);
  EXPECT_FALSE(r.dropped);
  EXPECT_EQ(r.from, 7);
  EXPECT_EQ(r.to, 8);
  EXPECT_EQ(r.piece.upgrade, 8);
  EXPECT_EQ(r.fails, 0);
  // The fields run torlite, radiant torlite, enchant stones, radiant Divezi, reforge crystals,
  // gold. At +7 and tier 2 the cost is 1 * 2 torlite and 80 * 2 gold.
  EXPECT_EQ(r.spent, (ForgeMaterials{2, 0, 0, 0, 0, 160}));
}

// The first draw decides success and the second, asked for only where a drop is possible, decides
// whether the level falls. The two earlier failures passed in add 6 to each chance, so +11 has 32
// + 6 = 38.
TEST(ForgeUpgrade, FailuresByLevelRadiantAndSecondDraw) {
  struct Case {
    const char* what;
    int level;
    bool radiant;
    std::initializer_list<double> draws;
    int to;
    bool dropped;
  };
  // A drop needs a second draw below 0.30, so 0.29 drops and 0.30 holds. Cases with a single draw
  // also show that no drop is rolled at all: at +10, at +5 and with radiant torlite.
  const Case cases[] = {
      {"+11 fails and drops", 11, false, {0.99, 0.29}, 10, true},
      {"+11 fails and holds", 11, false, {0.99, 0.30}, 11, false},
      {"+10 never drops", 10, false, {0.99}, 10, false},
      {"+5 never drops", 5, false, {0.99}, 5, false},
      {"+19 drops to +18", 19, false, {0.5, 0.0}, 18, true},
      {"radiant never drops", 11, true, {0.99}, 11, false},
      {"chance is strict: 52 at +7 fails on 52.0", 7, false, {0.52, 0.9}, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedRng rng(c.draws);
    const UpgradeResult r = ForgeRules::upgrade(piece("helm", 2, 1, c.level), 2, c.radiant, plenty(), rng);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.to, c.to);
    EXPECT_EQ(r.piece.upgrade, c.to);
    EXPECT_EQ(r.dropped, c.dropped);
    // The count goes from 2 to 3 on each failure, whether or not the level dropped, so a drop does
    // not reset the pity.
    EXPECT_EQ(r.fails, 3);
    EXPECT_EQ(r.spent.torlite_radiant, c.radiant ? 1 : 0);
    // With the failure inside randf this pins the exact number of uniform draws for each case.
    EXPECT_EQ(rng.left(), 0u) << "every scripted draw is used, no more";
  }
}

// Checks the drop rate with real seeded draws instead of a script. Every try starts again from a
// fresh +11 piece with no pity, so the chance stays at 32.
TEST(ForgeUpgrade, AboutThreeFailuresInTenDropAtEleven) {
  core::Rng rng(2024);
  int failures = 0;
  int drops = 0;
  for (int i = 0; i < 4000; ++i) {
    const UpgradeResult r = ForgeRules::upgrade(piece("ring", 1, 1, 11), 0, false, plenty(), rng);
    if (r.success) continue;
    ++failures;
    if (r.dropped) ++drops;
  }
  // At a 32 percent chance about 2720 of the 4000 tries should fail. This floor keeps the ratio
  // below from resting on a small sample, and rules out a division by zero.
  ASSERT_GT(failures, 2000);
  EXPECT_NEAR(static_cast<double>(drops) / failures, 0.3, 0.03);
}

// Each case has one reason to be refused and is otherwise payable, so the expected refusal does
// not depend on the order of the checks.
TEST(ForgeUpgrade, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    GearPiece item;
    bool radiant;
    ForgeMaterials held;
    ForgeRefusal refusal;
  };
  GearPiece locked = piece("helm", 2, 2, 3);
  locked.locked = true;
  ForgeMaterials three_torlite = plenty();
  three_torlite.torlite = 3;  // +12 tier 2 needs 4
  ForgeMaterials no_radiant = plenty();
  no_radiant.torlite_radiant = 0;
  ForgeMaterials short_gold = plenty();
  // One gold short: +12 at tier 2 costs 10 * 13 * 2 = 260.
  short_gold.gold = 259;
  const Case cases[] = {
      {"locked", locked, false, plenty(), ForgeRefusal::Locked},
      {"at +20", piece("helm", 2, 2, 20), false, plenty(), ForgeRefusal::MaxLevel},
      {"torlite", piece("helm", 2, 2, 12), false, three_torlite, ForgeRefusal::NotEnoughTorlite},
      {"radiant torlite", piece("helm", 2, 2, 12), true, no_radiant, ForgeRefusal::NotEnoughRadiantTorlite},
      {"gold", piece("helm", 2, 2, 12), false, short_gold, ForgeRefusal::NotEnoughGold},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With an empty script any uniform draw fails the test, so a refusal has to be decided before
    // the dice are rolled.
    ScriptedRng rng{};
    const UpgradeResult r = ForgeRules::upgrade(c.item, 5, c.radiant, c.held, rng);
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.piece, c.item);
    EXPECT_EQ(r.spent, ForgeMaterials{});
    // A refused attempt is not a failed one: the pity stays at 5.
    EXPECT_EQ(r.fails, 5);
    EXPECT_FALSE(ForgeRules::error_key(r.refusal).empty());
  }
  // Exactly enough is enough.
  ForgeMaterials exact;
  exact.torlite = 4;
  exact.gold = 260;
  // A draw of 0.0 succeeds at any chance above zero, so no second draw is needed.
  ScriptedRng rng{0.0};
  EXPECT_TRUE(ForgeRules::upgrade(piece("helm", 2, 2, 12), 0, false, exact, rng).ok());
}

// ---- Enchant ----

GearPiece rolled(std::string slot, int rarity, int tier, std::vector<GearRoll> rolls, int exp = 0) {
  GearPiece p = piece(std::move(slot), rarity, tier);
  p.rolls = std::move(rolls);
  p.enchant_exp = exp;
  // Has to run last, once rolls and EXP are in place. Tests that set wiped afterwards and need
  // matching rows call it again.
  EquipmentDB::reveal(p);
  return p;
}

TEST(ForgeEnchant, ExpIsCappedAtThePieceLimit) {
  // Starts 50 below the limit of 300 for rarity 1. Two stones give 150 EXP each, so 550 is cut to
  // 300, yet both stones and 40 gold for each are still charged.
  const GearPiece common = rolled("helm", 1, 1, {{"hp", 2}}, 250);
  ScriptedRng rng{};
  const EnchantResult r = ForgeRules::enchant(common, 2, 0, plenty(), rng);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.gold, 80);
  EXPECT_EQ(r.gained, 300);
  EXPECT_EQ(r.exp_added, 50);  // 250 lost above the limit
  EXPECT_EQ(r.piece.enchant_exp, 300);
  EXPECT_EQ(r.piece.enchant_level, 5);
  ASSERT_EQ(r.piece.rows.size(), 1u);
  EXPECT_TRUE(r.piece.rows[0].open);
  EXPECT_EQ(r.piece.rows[0].value, 2) << "plain Divezi never re-roll";
  EXPECT_EQ(r.spent, (ForgeMaterials{0, 0, 2, 0, 0, 80}));
}

TEST(ForgeEnchant, OneStoneRefillsOnlyTheLowestWipedRow) {
  GearPiece p = rolled("armor", 3, 1, {{"p_def", 3}, {"crit_def", 1}, {"p_def", 4}}, 1100);
  // The list is deliberately out of order. The refill goes by row number and not by list position,
  // so row 0 is filled first although 1 stands in front.
  p.wiped = {1, 0};
  // The rows were built before wiped was set, so they are brought up to date here.
  EquipmentDB::reveal(p);
  ScriptedRng rng{};
  const EnchantResult r = ForgeRules::enchant(p, 1, 0, plenty(), rng);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.refilled, 1);
  EXPECT_EQ(r.piece.wiped, (std::vector<int>{1}));
  EXPECT_TRUE(r.piece.rows[0].open);
  EXPECT_TRUE(r.piece.rows[1].wiped);
  // The stone that refills a row still gives its full 150 EXP: 1100 + 150.
  EXPECT_EQ(r.piece.enchant_exp, 1250);
}

TEST(ForgeEnchant, RadiantChargesRerollRefilledRowsThenNewRows) {
  // Legendary at 1100 EXP: rows 0 and 1 open; row 0 wiped. Two Radiant Divezi and one Divezi:
  // 450 EXP reaches 1550 (level 11), no new row; the refill takes one charge, one is left over.
  GearPiece p = rolled("armor", 4, 2, {{"p_def", 3}, {"crit_def", 1}, {"p_def", 3}, {"p_def", 3}},
                       1100);
  p.wiped = {0};
  EquipmentDB::reveal(p);
  // Real seeded draws are used here, so the checks below give lower bounds instead of exact
  // values. Both starting rolls lie under their bound, which makes an improvement certain.
  core::Rng rng(5);
  const EnchantResult r = ForgeRules::enchant(p, 1, 2, plenty(), rng);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.refilled, 1);
  EXPECT_EQ(r.improved, 1);
  EXPECT_GE(r.piece.rolls[0].value, 5) << "3 stars or better for p_def";
  EXPECT_EQ(r.piece.rolls[1].value, 1) << "an already open row is not touched";
  EXPECT_EQ(r.piece.rolls[2].value, 3);
  // Radiant Divezi cost the same 40 gold as plain ones: 3 * 40.
  EXPECT_EQ(r.gold, 120);

  // From 2300 EXP one Radiant Divezi opens row 2 (level 15 at 2400) and re-rolls it.
  GearPiece q = rolled("armor", 4, 2, {{"p_def", 6}, {"crit_def", 3}, {"crit_def", 1}, {"p_def", 3}},
                       2300);
  // One Radiant Divezi adds 150 EXP, so 2300 becomes 2450 and passes the 2400 that row 2 needs.
  // Row 3 stays closed.
  const EnchantResult s = ForgeRules::enchant(q, 0, 1, plenty(), rng);
  ASSERT_TRUE(s.ok());
  EXPECT_TRUE(s.piece.rows[2].open);
  EXPECT_GE(s.piece.rolls[2].value, 2);
  EXPECT_EQ(s.improved, 1);
  EXPECT_EQ(s.piece.rolls[3].value, 3) << "rows that stay closed are not touched";

  // A charge is spent even when the new value is not higher: the roll is kept.
  GearPiece top = rolled("helm", 1, 1, {{"hp", 4}}, 200);
  const EnchantResult t = ForgeRules::enchant(top, 0, 1, plenty(), rng);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t.improved, 0);
  EXPECT_EQ(t.piece.rolls[0].value, 4);
}

TEST(ForgeEnchant, RefusalsChangeNothing) {
  GearPiece locked = rolled("helm", 2, 1, {{"hp", 2}, {"hp", 3}});
  locked.locked = true;
  // 1100 EXP is the limit for rarity 2, so with no wiped row there is nothing left for a stone to
  // do.
  const GearPiece maxed = rolled("helm", 2, 1, {{"hp", 2}, {"hp", 3}}, 1100);
  const GearPiece fresh = rolled("helm", 2, 1, {{"hp", 2}, {"hp", 3}});
  ForgeMaterials few = plenty();
  few.enchant_stone = 1;
  few.divezi_radiant = 0;
  ForgeMaterials poor = plenty();
  // One gold short of two stones at 40 each.
  poor.gold = 79;
  struct Case {
    const char* what;
    // A reference, so the pieces named in the table have to outlive it. They are locals of this
    // test declared before it.
    const GearPiece& item;
    int stones, radiant;
    ForgeMaterials held;
    ForgeRefusal refusal;
  };
  // The negative cases pair -1 with 2, so the total is still positive. They are refused all the
  // same, which means that each count is checked and not just the sum.
  const Case cases[] = {
      {"locked", locked, 1, 0, plenty(), ForgeRefusal::Locked},
      {"no stones", fresh, 0, 0, plenty(), ForgeRefusal::NoStones},
      {"negative stones", fresh, -1, 2, plenty(), ForgeRefusal::NoStones},
      {"negative radiant", fresh, 2, -1, plenty(), ForgeRefusal::NoStones},
      {"maxed without wiped rows", maxed, 1, 0, plenty(), ForgeRefusal::Maxed},
      {"divezi", fresh, 2, 0, few, ForgeRefusal::NotEnoughDivezi},
      {"radiant divezi", fresh, 1, 1, few, ForgeRefusal::NotEnoughRadiantDivezi},
      {"gold", fresh, 2, 0, poor, ForgeRefusal::NotEnoughGold},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedRng rng{};
    const EnchantResult r = ForgeRules::enchant(c.item, c.stones, c.radiant, c.held, rng);
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(r.piece, c.item);
    EXPECT_EQ(r.spent, ForgeMaterials{});
  }
  // A piece at its limit with a wiped row may still be enchanted, to refill it.
  GearPiece wiped = maxed;
  wiped.wiped = {1};
  ScriptedRng rng{};
  const EnchantResult r = ForgeRules::enchant(wiped, 1, 0, plenty(), rng);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.piece.wiped.empty());
  // The stone buys the refill alone: the piece was at its limit, so no EXP is added.
  EXPECT_EQ(r.piece.enchant_exp, 1100);
}

// ---- Wipe ----

TEST(ForgeWipe, ReplacesTheRollAndClosesTheRowUntilTheNextEnchant) {
  const GearPiece p = rolled("necklace", 2, 3, {{"crit", 3}, {"hit", 3}}, 1100);
  core::Rng rng(9);
  const WipeResult r = ForgeRules::wipe(p, 1, plenty(), rng);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.spent, (ForgeMaterials{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(r.piece.wiped, (std::vector<int>{1}));
  EXPECT_TRUE(r.piece.rows[1].wiped);
  EXPECT_FALSE(r.piece.rows[1].open);
  EXPECT_TRUE(r.piece.rows[0].open);
  const GearRoll& roll = r.piece.rolls[1];
  EXPECT_TRUE(roll.stat == "crit" || roll.stat == "hit");
  // The bounds are the values a roll can take for these statistics at tier 3.
  EXPECT_GE(roll.value, 3);
  EXPECT_LE(roll.value, 5);

  // Wiping over many draws lands on both statistics of the pool.
  std::set<std::string> stats;
  // Each wipe starts from the same const piece and returns a changed copy, so the 50 results do
  // not build on one another. The seed is fixed, so the outcome repeats.
  for (int i = 0; i < 50; ++i) stats.insert(ForgeRules::wipe(p, 0, plenty(), rng).piece.rolls[0].stat);
  EXPECT_EQ(stats, (std::set<std::string>{"crit", "hit"}));
}

TEST(ForgeWipe, RefusalsChangeNothing) {
  // At 1100 EXP rows 0 and 1 are open and row 2 is still closed, which gives the closed row case
  // below its target.
  const GearPiece p = rolled("necklace", 3, 1, {{"crit", 3}, {"hit", 3}, {"hit", 4}}, 1100);
  GearPiece locked = p;
  locked.locked = true;
  GearPiece wiped = p;
  wiped.wiped = {0};
  // Without this the rows would still show row 0 as open, since they were built before the wipe
  // was noted.
  EquipmentDB::reveal(wiped);
  ForgeMaterials none = plenty();
  none.reforge_crystal = 0;
  struct Case {
    const char* what;
    const GearPiece& item;
    int row;
    ForgeMaterials held;
    ForgeRefusal refusal;
  };
  // The rows 7 and -1 lie outside the three rolls and must be refused before they are used as an
  // index.
  const Case cases[] = {
      {"locked", locked, 0, plenty(), ForgeRefusal::Locked},
      {"closed row", p, 2, plenty(), ForgeRefusal::RowNotOpen},
      {"wiped row", wiped, 0, plenty(), ForgeRefusal::RowNotOpen},
      {"row past the end", p, 7, plenty(), ForgeRefusal::RowNotOpen},
      {"negative row", p, -1, plenty(), ForgeRefusal::RowNotOpen},
      {"no crystal", p, 0, none, ForgeRefusal::NoCrystal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::Rng rng(1);
    const WipeResult r = ForgeRules::wipe(c.item, c.row, c.held, rng);
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(r.piece, c.item);
    EXPECT_EQ(r.spent, ForgeMaterials{});
  }
}

// ---- Sale ----

TEST(ForgeSell, Prices) {
  struct Case {
    int rarity, tier, exp;
    std::int64_t price;
  };
  // The base price doubles with each tier and the EXP part is added after that, unscaled: 301 EXP
  // adds 150 at tier 2 and at tier 3. Rarity 9 is priced as 4, tier 0 as 1 and tier 5 as 3, and
  // negative EXP adds nothing.
  const Case cases[] = {{1, 1, 0, 100},      {2, 2, 100, 650},   {4, 3, 301, 12150},
                        {2, 2, 301, 750},    {4, 3, 4200, 14100}, {3, 1, 1, 900},
                        {9, 0, 0, 3000},     {0, 5, 0, 400},      {1, 1, -40, 100}};
  for (const auto& c : cases) {
    GearPiece p = piece("helm", c.rarity, c.tier);
    p.enchant_exp = c.exp;
    EXPECT_EQ(EquipmentDB::sell_price(p), c.price)
        << "rarity " << c.rarity << " tier " << c.tier << " exp " << c.exp;
  }
}

TEST(ForgeSell, PaysTheSellablePiecesAndSkipsTheRest) {
  GearList items = {piece("helm", 1, 1), piece("ring", 2, 2), piece("armor", 4, 3),
                    piece("glove", 3, 1)};
  items[2].equipped_hero = "aiden#1";
  items[3].locked = true;
  // The ring costs 300 * 2 = 600 and the helm 100. The worn armor, the locked glove and the
  // unknown id are passed over, and the second p_ring is not paid again. The sold ids keep the
  // order of the request, not of the list.
  const SellResult r =
      ForgeRules::sell(items, {"p_ring", "p_armor", "p_glove", "p_helm", "p_ring", "missing"});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.gold, 700);
  EXPECT_EQ(r.sold, (std::vector<std::string>{"p_ring", "p_helm"}));

  // Skipping is no refusal by itself, but a request that leaves nothing to sell is one. The same
  // goes for an empty request.
  const SellResult none = ForgeRules::sell(items, {"p_armor", "p_glove", "missing"});
  EXPECT_EQ(none.refusal, ForgeRefusal::NothingToSell);
  EXPECT_EQ(none.gold, 0);
  EXPECT_TRUE(none.sold.empty());
  EXPECT_EQ(ForgeRules::sell(items, {}).refusal, ForgeRefusal::NothingToSell);
}

// ---- Fuse ----

TEST(ForgeFuse, Eligibility) {
  // Sits just inside the limits, at rarity 3 and 299 EXP, so each change below is the only reason
  // to turn the piece down.
  GearPiece ok = piece("helm", 3, 1);
  ok.enchant_exp = 299;
  EXPECT_TRUE(EquipmentDB::can_fuse(ok));
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(GearPiece&);
  };
  const Case cases[] = {
      {"+1", [](GearPiece& p) { p.upgrade = 1; }},
      {"300 EXP", [](GearPiece& p) { p.enchant_exp = 300; }},
      {"Legendary", [](GearPiece& p) { p.rarity = 4; }},
      {"worn", [](GearPiece& p) { p.equipped_hero = "aiden#1"; }},
      {"locked", [](GearPiece& p) { p.locked = true; }},
  };
  for (const auto& c : cases) {
    GearPiece p = ok;
    c.change(p);
    EXPECT_FALSE(EquipmentDB::can_fuse(p)) << c.what;
  }
  // The fee depends on the tier and doubles with each one.
  EXPECT_EQ(EquipmentDB::fuse_fee(1), 500);
  EXPECT_EQ(EquipmentDB::fuse_fee(2), 1000);
  EXPECT_EQ(EquipmentDB::fuse_fee(3), 2000);
}

// Makes four pieces of different slots that can be fused together. The ids are f0 to f3 on every
// call, so a test that needs several separate sets must change them.
GearList four_of(int rarity, int tier) {
  GearList four;
  for (int i = 0; i < 4; ++i) {
    GearPiece p = piece(std::string(EquipmentDB::SLOTS[static_cast<size_t>(i)]), rarity, tier);
    p.id = "f" + std::to_string(i);
    four.push_back(p);
  }
  return four;
}

TEST(ForgeFuse, FourRareTierTwoMakeARareOrOneTimeInTenAnEpic) {
  struct Case {
    double draw;
    bool upgraded;
    int rarity;
  };
  // The draw is compared strictly with 0.10: 0.0999 raises the rarity from 2 to 3, while 0.10
  // itself does not.
  const Case cases[] = {{0.0999, true, 3}, {0.10, false, 2}, {0.73, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    ScriptedRng rng{c.draw};
    const FuseResult r = ForgeRules::fuse(four_of(2, 2), "weapon", "staff", plenty(), rng);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.gold, 1000);
    EXPECT_EQ(r.spent.gold, 1000);
    EXPECT_EQ(r.upgraded, c.upgraded);
    EXPECT_EQ(r.rarity, c.rarity);
    EXPECT_EQ(r.slot, "weapon");
    EXPECT_EQ(r.piece.slot, "weapon");
    EXPECT_EQ(r.piece.weapon_type, "staff");
    EXPECT_EQ(r.piece.tier, 2);
    EXPECT_EQ(r.piece.rarity, c.rarity);
    // A new piece has one roll for each step of rarity: two for Rare, three for Epic.
    EXPECT_EQ(r.piece.rolls.size(), static_cast<size_t>(c.rarity));
    EXPECT_EQ(r.piece.upgrade, 0);
  }
}

TEST(ForgeFuse, Refusals) {
  GearList three = four_of(1, 1);
  three.pop_back();
  GearList twice = four_of(1, 1);
  // The list still holds four entries, but only three different ids, and it is the ids that count.
  twice[3].id = twice[0].id;
  GearList worn = four_of(1, 1);
  worn[2].equipped_hero = "mira#1";
  GearList legendary = four_of(4, 1);
  GearList mixed_rarity = four_of(2, 1);
  mixed_rarity[1].rarity = 3;
  GearList mixed_tier = four_of(2, 1);
  mixed_tier[3].tier = 2;
  ForgeMaterials poor = plenty();
  // One gold short of the tier 3 fee of 2000.
  poor.gold = 1999;
  struct Case {
    const char* what;
    // Some cases bind this to a temporary list. Brace initialisation of the local array extends
    // the life of that list to match the array, so the entries stay valid through the loop.
    const GearList& four;
    const char* slot;
    ForgeMaterials held;
    ForgeRefusal refusal;
  };
  const Case cases[] = {
      {"three pieces", three, "helm", plenty(), ForgeRefusal::NotFourPieces},
      {"one piece twice", twice, "helm", plenty(), ForgeRefusal::NotFourPieces},
      {"a worn piece", worn, "helm", plenty(), ForgeRefusal::NotFusable},
      {"Legendary pieces", legendary, "helm", plenty(), ForgeRefusal::NotFusable},
      {"mixed rarity", mixed_rarity, "helm", plenty(), ForgeRefusal::MixedPieces},
      {"mixed tier", mixed_tier, "helm", plenty(), ForgeRefusal::MixedPieces},
      {"unknown slot", four_of(1, 1), "cape", plenty(), ForgeRefusal::UnknownSlot},
      {"gold for tier 3", four_of(1, 3), "helm", poor, ForgeRefusal::NotEnoughGold},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedRng rng{};
    const FuseResult r = ForgeRules::fuse(c.four, c.slot, "", c.held, rng);
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(r.spent, ForgeMaterials{});
    EXPECT_EQ(r.gold, 0);
  }
}

TEST(ForgeFuse, SetAfterSetStopsAtTheFirstRefusal) {
  GearList second = four_of(1, 1);
  // Without new ids the second and third sets would count as pieces that were already fused, and
  // the run would stop for that reason instead of gold.
  for (auto& p : second) p.id += "b";
  GearList third = four_of(1, 1);
  for (auto& p : third) p.id += "c";
  ForgeMaterials gold;
  gold.gold = 1200;  // two fees of 500, not three
  core::Rng rng(8);
  // The purse is carried from set to set: 1200 - 500 = 700, then 200, which no longer pays the
  // third fee.
  const auto results = ForgeRules::fuse_sets({four_of(1, 1), second, third}, "ring", "", gold, rng);
  // The refused set has an entry too, as the last one, so the caller can see why the run ended.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].ok());
  EXPECT_TRUE(results[1].ok());
  EXPECT_EQ(results[2].refusal, ForgeRefusal::NotEnoughGold);
  EXPECT_EQ(results[0].piece.slot, "ring");
  EXPECT_NE(results[0].piece.id, results[1].piece.id) << "pieces made in a row keep apart";

  // A piece already fused in an earlier set stops the run.
  GearList overlap = second;
  // Takes f0 from the first set. The overlap has four different ids of its own, so only the memory
  // of earlier sets can refuse it.
  overlap[0] = four_of(1, 1)[0];
  const auto again = ForgeRules::fuse_sets({four_of(1, 1), overlap, third}, "ring", "", plenty(), rng);
  // The third set is valid and affordable but has no entry, since the run ended at the second.
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].refusal, ForgeRefusal::NotFourPieces);
  EXPECT_TRUE(ForgeRules::fuse_sets({}, "ring", "", plenty(), rng).empty());
}

TEST(ForgeMaterialsMap, ReadsAndWritesItemCounts) {
  // Gold is passed apart from the item counts. A negative count is read as 0, and a name that is
  // not a forge material is ignored.
  const ForgeMaterials m = ForgeMaterials::from_items(
      {{"torlite", 5}, {"divezi_radiant", 2}, {"reforge_crystal", -4}, {"exp_potion", 9}}, 70);
  EXPECT_EQ(m, (ForgeMaterials{5, 0, 0, 2, 0, 70}));
  EXPECT_EQ(m.items().at("torlite"), 5);
  EXPECT_EQ(m.items().at("divezi_radiant"), 2);
  // The map lists all five materials, those at zero included, and leaves gold out.
  EXPECT_EQ(m.items().size(), 5u);
}

TEST(ForgeRefusalTexts, EveryRefusalHasAKeyAndBothLanguages) {
  // Starts at 1 because value 0 stands for no refusal. UnknownSlot has to stay the last value, or
  // those added after it would not be checked.
  for (int i = 1; i <= static_cast<int>(ForgeRefusal::UnknownSlot); ++i) {
    const auto refusal = static_cast<ForgeRefusal>(i);
    EXPECT_FALSE(ForgeRules::error_key(refusal).empty()) << i;
    set_language("en");
    // Kept as a string of its own, so that it still holds the English text once the language is
    // switched.
    const std::string en = ForgeRules::refusal_text(refusal);
    set_language("th");
    const std::string th = ForgeRules::refusal_text(refusal);
    EXPECT_FALSE(en.empty()) << i;
    // Equal texts would mean that one language lacks its own wording for this refusal.
    EXPECT_NE(en, th) << i;
  }
  EXPECT_EQ(ForgeRules::error_key(ForgeRefusal::Locked), "item is locked");
}

}  // namespace
}  // namespace torlune::data

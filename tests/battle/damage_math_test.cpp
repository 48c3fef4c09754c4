// The hit arithmetic in the pipeline's order, with scripted rolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/arena_rules.hpp"
#include "battle/damage_math.hpp"
#include "battle/scripted_rng.hpp"
#include "data/chapter_standard.hpp"

using torlune::data::ArenaRules;

namespace torlune::battle {
namespace {

using data::ChapterStandard;
using data::DamageType;
using E = ElementType;

// The defaults describe a neutral hit: 100 raw, chapter 1, no defence, no arena or world boss
// round, and an expected 100 without a critical. A case names just what differs. Designated
// initializers must follow declaration order, so moving a field here breaks the cases that list
// it.
struct HitCase {
  std::string name;
  // attacker
  E a_elem = E::NONE;
  DamageType type = DamageType::PHYSICAL;
  // These are points, not fractions. With crit_dmg 50 against crit_def 10, the 2.0 critical gains
  // 40 points and becomes 2.4, so 100 raw turns into 240.
  double accuracy = 0, crit = 0, crit_dmg = 0, penetration = 0;
  bool vesper = false;
  bool enemy_side = false;
  // defender
  E d_elem = E::NONE;
  // Defence 40 lets 65 of 100 through. Penetration 60 first cuts that defence to 16, which lets 80
  // through.
  int p_def = 0, m_def = 0;
  double evasion = 0, crit_resis = 0, crit_def = 0;
  // Matters when the attacker has vesper set: three stacks add 60 points of crit, so a critical
  // roll of 0.59 lands. Without the flag the same roll fails.
  int bleed_stacks = 0;
  // fight
  int chapter = 1;
  int arena_round = 0;  // 0: no arena fight
  int wb_round = 0;
  int raw = 100;
  // Consumed in order. With accuracy 5 against evasion 40, a hit roll of 0.29 lands and 0.31
  // misses, and the miss lists a single value because no critical is rolled after it.
  std::vector<double> rolls;  // hit roll, critical roll
  // expected
  bool want_hit = true;
  bool want_crit = false;
  int want = 100;
};

TEST(DamageMath, HitCasesInPipelineOrder) {
  const std::vector<HitCase> cases = {
      {.name = "neutral, no crit, no defence", .rolls = {0.0, 0.99}, .want = 100},
      {.name = "advantage and a 2.0 critical", .a_elem = E::FIRE, .crit = 100, .d_elem = E::EARTH,
       .rolls = {0.0, 0.0}, .want_crit = true, .want = 300},
      {.name = "disadvantage", .a_elem = E::FIRE, .d_elem = E::WATER, .rolls = {0.0, 0.99}, .want = 50},
      {.name = "wind into a frozen (water) defender", .a_elem = E::WIND, .d_elem = E::WATER,
       .rolls = {0.0, 0.99}, .want = 150},
      {.name = "fraction dropped: 33 x 1.5 = 49.5", .a_elem = E::LIGHT, .d_elem = E::DARK, .raw = 33,
       .rolls = {0.0, 0.99}, .want = 49},
      {.name = "below 1 raised to 1", .a_elem = E::FIRE, .d_elem = E::WATER, .p_def = 400, .raw = 1,
       .rolls = {0.0, 0.99}, .want = 1},
      {.name = "defence 40 in chapter 1 removes 35 %", .p_def = 40, .rolls = {0.0, 0.99}, .want = 65},
      {.name = "penetration 60 leaves 40 % of defence", .penetration = 60, .p_def = 40, .rolls = {0.0, 0.99},
       .want = 80},
      {.name = "penetration 80 counts as 60", .penetration = 80, .p_def = 40, .rolls = {0.0, 0.99},
       .want = 80},
      {.name = "magic meets magic defence", .type = DamageType::MAGICAL, .p_def = 1000, .m_def = 40,
       .rolls = {0.0, 0.99}, .want = 65},
      {.name = "critical bonus against critical defence", .crit = 100, .crit_dmg = 50, .crit_def = 10,
       .rolls = {0.0, 0.0}, .want_crit = true, .want = 240},
      {.name = "miss at the dodge floor", .accuracy = 5, .evasion = 40, .rolls = {0.31}, .want_hit = false,
       .want = 0},
      {.name = "hit just under the dodge floor", .accuracy = 5, .evasion = 40, .rolls = {0.29, 0.99},
       .want = 100},
      {.name = "vesper gains 20 crit per bleed stack", .vesper = true, .bleed_stacks = 3,
       .rolls = {0.0, 0.59}, .want_crit = true, .want = 200},
      {.name = "others do not", .bleed_stacks = 3, .rolls = {0.0, 0.59}, .want = 100},
      {.name = "vesper's bonus scales with the chapter factor", .vesper = true, .bleed_stacks = 3,
       .chapter = 2, .rolls = {0.0, 0.59}, .want_crit = true, .want = 200},
      {.name = "arena round 10", .arena_round = 10, .rolls = {0.0, 0.99}, .want = 110},
      {.name = "arena round 25", .arena_round = 25, .rolls = {0.0, 0.99}, .want = 350},
      {.name = "world boss enrage on the boss side", .enemy_side = true, .wb_round = 8, .rolls = {0.0, 0.99},
       .want = 106},
      {.name = "no world boss enrage for the heroes", .wb_round = 8, .rolls = {0.0, 0.99}, .want = 100},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    CombatStats a, d;
    a.accuracy = c.accuracy;
    a.crit = c.crit;
    a.crit_dmg = c.crit_dmg;
    a.penetration = c.penetration;
    // The side decides the world boss enrage: in round 8 the enemy side deals 106 from 100 raw,
    // the player side stays at 100.
    a.is_player_team = !c.enemy_side;
    d.p_def = c.p_def;
    d.m_def = c.m_def;
    d.evasion = c.evasion;
    d.crit_resis = c.crit_resis;
    d.crit_def = c.crit_def;
    ChapterStandard::current = c.chapter;
    if (c.arena_round > 0) {
      ArenaRules::start();
      // Written after start(), so that the round of the case is the one resolve() sees.
      ArenaRules::round_number = c.arena_round;
    }
    ArenaRules::wb_round = c.wb_round;
    test::ScriptedRng rng;
    for (double v : c.rolls) rng.push({v});

    const auto out = DamageMath::resolve({a, c.a_elem, c.type, c.vesper}, {d, c.d_elem, c.bleed_stacks}, c.raw, rng);
    EXPECT_EQ(out.hit, c.want_hit);
    EXPECT_EQ(out.crit, c.want_crit);
    EXPECT_EQ(out.amount, c.want);
    // Checks how many rolls were drawn as well as the result, so an extra or skipped draw fails
    // even where the damage comes out right.
    EXPECT_EQ(rng.draws(), static_cast<int>(c.rolls.size()));

    // Chapter, arena and world boss round are static and would leak into the next case or test.
    // The checks above are EXPECT, not ASSERT, so a failing case still gets here.
    ArenaRules::stop();
    ArenaRules::wb_round = 0;
    ChapterStandard::current = 1;
  }
}

TEST(DamageMath, SharesScalesHealsAndReflections) {
  using P = std::pair<int, int>;
  // The first share takes the odd point and the second gets the rest, so the two add up to the
  // input: 101 gives 51 and 50, and 1 gives 1 and 0.
  EXPECT_EQ(DamageMath::guardian_split(101), (P{51, 50}));
  EXPECT_EQ(DamageMath::guardian_split(100), (P{50, 50}));
  EXPECT_EQ(DamageMath::guardian_split(1), (P{1, 0}));
  EXPECT_EQ(DamageMath::guardian_split(0), (P{0, 0}));

  EXPECT_EQ(DamageMath::scaled_raw(100, 1.0), 100);
  EXPECT_EQ(DamageMath::scaled_raw(100, 1.2), 120);
  EXPECT_EQ(DamageMath::scaled_raw(5, 1.1), 6);  // 5.5 rounds away from zero

  EXPECT_EQ(DamageMath::heal_amount(100, 0.7, 0.0), 70);
  EXPECT_EQ(DamageMath::heal_amount(100, 0.4, 0.0), 40);
  // The last argument is a bonus on top of the ratio: 100 x 1.0 x 1.1 = 110. In arena round 20 the
  // same heal is halved to 55.
  EXPECT_EQ(DamageMath::heal_amount(100, 1.0, 0.1), 110);
  ArenaRules::start();
  ArenaRules::round_number = 20;
  EXPECT_EQ(DamageMath::heal_amount(100, 1.0, 0.1), 55);
  ArenaRules::stop();

  EXPECT_EQ(DamageMath::reflect_amount(7, 0.3), 2);
  // 1 x 0.3 would round to 0, so this pins the minimum of 1 for a small reflection.
  EXPECT_EQ(DamageMath::reflect_amount(1, 0.3), 1);
  EXPECT_EQ(DamageMath::reflect_amount(5, 0.3), 2);  // 1.5 -> 2
}

TEST(DamageMath, DebuffChanceHeldBetweenFloorAndCeiling) {
  struct Case {
    // base is a fraction, while acc, resis and cap are points out of 100. In chapter 1, 100 points
    // of accuracy over resistance add 1.0 to the chance before the ceiling cuts it.
    double base, acc, resis, cap;
    int chapter;
    double chance;
  };
  const std::vector<Case> cases = {
      {0.35, 0, 0, 70, 1, 0.35},
      {0.35, 0, 100, 70, 1, 0.30},   // floor
      {0.08, 100, 0, 70, 1, 0.70},   // ceiling
      {0.08, 0, 100, 70, 1, 0.08},   // a base below the floor is its own floor
      {0.9, 0, 0, 70, 1, 0.70},      // 0.7 or more lands exactly 70 %
      {0.5, 100, 0, 90, 1, 0.90},    // a higher own cap lifts the ceiling
      {0.35, 20, 0, 70, 2, 0.45},    // chapter 2 halves the point difference
  };
  for (const Case& c : cases) {
    CombatStats src, tgt;
    src.debuff_acc = c.acc;
    // The ceiling belongs to the source of the debuff, not its target.
    src.debuff_cap = c.cap;
    tgt.debuff_resis = c.resis;
    ChapterStandard::current = c.chapter;
    EXPECT_NEAR(DamageMath::debuff_chance(src, tgt, c.base), c.chance, 1e-9) << c.base << " " << c.acc << " " << c.resis;
  }
  ChapterStandard::current = 1;
}

}  // namespace
}  // namespace torlune::battle

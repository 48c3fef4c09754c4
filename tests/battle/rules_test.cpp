// Element table, team bonus tiers, arena enrage and the match state.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/arena_rules.hpp"
#include "battle/elemental_system.hpp"
#include "data/pvp_match.hpp"
#include "battle/team_bonus.hpp"

using torlune::data::ArenaRules;
using torlune::data::PvpMatch;

namespace torlune::battle {
namespace {

using E = ElementType;

// Elements 1 to 4 form a ring: each deals 1.5 to the next and 0.5 to the one before, with 4
// leading back to 1. Elements 5 and 6 deal 1.5 to each other, and every other pair is neutral.
TEST(ElementalSystem, FullTableOfMultipliers) {
  // Rows: attacker NONE..DARK; columns: defender NONE..DARK.
  const double expected[7][7] = {
      {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.5, 1.0, 0.5, 1.0, 1.0},
      {1.0, 0.5, 1.0, 1.5, 1.0, 1.0, 1.0}, {1.0, 1.0, 0.5, 1.0, 1.5, 1.0, 1.0},
      {1.0, 1.5, 1.0, 0.5, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.5},
      {1.0, 1.0, 1.0, 1.0, 1.0, 1.5, 1.0},
  };
  for (int a = 0; a < 7; ++a) {
    for (int d = 0; d < 7; ++d) {
      EXPECT_DOUBLE_EQ(ElementalSystem::get_elemental_multiplier(static_cast<E>(a), static_cast<E>(d)),
                       expected[a][d])
          << "attacker " << a << " defender " << d;
    }
  }
}

// Both ends of the range are tried, 42 as attacker and -3 as defender, so a check of the upper
// bound alone would not be enough.
TEST(ElementalSystem, ValuesOutsideTheTableCountAsNone) {
  EXPECT_DOUBLE_EQ(ElementalSystem::get_elemental_multiplier(static_cast<E>(42), E::FIRE), 1.0);
  EXPECT_DOUBLE_EQ(ElementalSystem::get_elemental_multiplier(E::FIRE, static_cast<E>(-3)), 1.0);
}

struct BonusCase {
  std::vector<std::string_view> words;
  TeamBonusResult expected;
};

// Light and Dark are jokers: they add to the most frequent other element but form no team by
// themselves, so six of them give 0. Fire, Fire, Light, Dark counts 2 + 2 = 4. On a tie the
// element listed first wins. The last field is the tier, count - 3 from three upwards and -1 below
// that.
TEST(TeamBonus, TiersJokersAndTies) {
  const std::vector<BonusCase> cases = {
      {{"Fire", "Fire", "Fire"}, {3, "Fire", 10, 5, 0}},
      {{"Fire", "Fire", "Light", "Dark"}, {4, "Fire", 15, 10, 1}},
      {{"Fire", "Fire", "Water", "Water", "Light"}, {3, "Fire", 10, 5, 0}},
      {{"Water", "Water", "Fire", "Fire", "Light"}, {3, "Water", 10, 5, 0}},
      {{"Light", "Light", "Light", "Dark", "Dark", "Dark"}, {0, "", 0, 0, -1}},
      {{"Earth", "Light", "Dark", "Light", "Dark", "Light"}, {6, "Earth", 25, 25, 3}},
      {{"Fire", "Fire", "Water", "Water"}, {2, "Fire", 0, 0, -1}},
      {{"Wind", "Wind", "Wind", "Wind", "Wind"}, {5, "Wind", 20, 20, 2}},
      {{"", "Fire", "", "Fire", "Dark"}, {3, "Fire", 10, 5, 0}},  // unknown ids are ignored
      {{}, {0, "", 0, 0, -1}},
      {{"Fire", "Water", "Water", "Fire", "Fire"}, {3, "Fire", 10, 5, 0}},
  };
  for (const BonusCase& c : cases) {
    std::string label;
    for (auto w : c.words) label += std::string(w) + ",";
    // The joined words name the failing case, since the loop gives every case the same source
    // line.
    EXPECT_EQ(TeamBonus::evaluate_elements(c.words), c.expected) << label;
  }
}

TEST(ArenaRules, DamageAndHealingByRound) {
  struct Row {
    int round;
    double damage;
    double heal;
  };
  // Damage is 1.0 through round 9, gains 0.1 a round from 10 to 19, then 0.25 a round: round 25
  // gives 2.0 + 6 * 0.25 = 3.5. Healing halves from round 20.
  const std::vector<Row> rows = {{1, 1.0, 1.0},  {9, 1.0, 1.0},   {10, 1.1, 1.0},  {11, 1.2, 1.0},
                                 {15, 1.6, 1.0}, {19, 2.0, 1.0},  {20, 2.25, 0.5}, {21, 2.5, 0.5},
                                 {22, 2.75, 0.5}, {23, 3.0, 0.5}, {24, 3.25, 0.5}, {25, 3.5, 0.5}};
  ArenaRules::stop();
  for (const Row& r : rows) {
    // Sums of tenths are not exact in binary, hence the tolerance; 1.0 and 0.5 are exact, so
    // healing needs none.
    EXPECT_NEAR(ArenaRules::damage_multiplier(r.round), r.damage, 1e-9) << "round " << r.round;
    EXPECT_DOUBLE_EQ(ArenaRules::heal_multiplier(r.round), r.heal) << "round " << r.round;
  }
}

TEST(ArenaRules, DefaultRoundFollowsTheActiveFight) {
  ArenaRules::stop();
  // With no fight active, the calls without an argument must ignore this stale round, while an
  // explicit round still counts.
  ArenaRules::round_number = 25;  // left high after a fight
  EXPECT_DOUBLE_EQ(ArenaRules::damage_multiplier(), 1.0);
  EXPECT_DOUBLE_EQ(ArenaRules::heal_multiplier(), 1.0);
  EXPECT_DOUBLE_EQ(ArenaRules::damage_multiplier(25), 3.5);
  // Round 25 is still played; the fight is over from 26.
  EXPECT_FALSE(ArenaRules::is_over(25));
  EXPECT_TRUE(ArenaRules::is_over(26));

  ArenaRules::start();
  EXPECT_EQ(ArenaRules::round_number, 1);
  ArenaRules::round_number = 20;
  EXPECT_DOUBLE_EQ(ArenaRules::damage_multiplier(), 2.25);
  EXPECT_DOUBLE_EQ(ArenaRules::heal_multiplier(), 0.5);
  ArenaRules::round_number = 26;
  EXPECT_TRUE(ArenaRules::is_over());
  // Stopping also puts the static round back to 1, so the 26 set above does not leak into a later
  // test.
  ArenaRules::stop();
  EXPECT_FALSE(ArenaRules::active);
  EXPECT_EQ(ArenaRules::round_number, 1);
}

TEST(ArenaRules, WorldBossEnrageOnlyForTheBossSide) {
  struct Row {
    int round;
    bool enemy;
    double mult;
  };
  // The boss gains 0.06 for each round past 7: round 10 gives 1 + 3 * 0.06 = 1.18. Zero and
  // negative rounds stay at 1.0 instead of dropping below it, and the other side gets 1.0 even at
  // round 30.
  const std::vector<Row> rows = {{0, true, 1.0},  {7, true, 1.0},   {8, true, 1.06}, {10, true, 1.18},
                                 {20, true, 1.78}, {30, true, 2.38}, {30, false, 1.0}, {-4, true, 1.0}};
  for (const Row& r : rows) {
    ArenaRules::wb_round = r.round;
    EXPECT_NEAR(ArenaRules::wb_multiplier(r.enemy), r.mult, 1e-9) << "round " << r.round;
  }
  ArenaRules::wb_round = 0;
}

TEST(PvpMatch, StartAndStopLeaveTheArenaFlagToTheArenaRules) {
  // All three flags are set beforehand so that start() has something to clear: it must reset
  // left_won and finished, yet arena has to survive both start() and stop().
  PvpMatch::arena = true;
  PvpMatch::left_won = true;
  PvpMatch::finished = true;
  PvpMatch::start({{"aiden", 0, 10, {1, 0, 0}}}, {{"lumi", 3, 8}, {"mira", 4, 8}});
  EXPECT_TRUE(PvpMatch::active);
  EXPECT_EQ(PvpMatch::left.size(), 1u);
  EXPECT_EQ(PvpMatch::right.size(), 2u);
  EXPECT_FALSE(PvpMatch::left_won);
  EXPECT_FALSE(PvpMatch::finished);
  PvpMatch::stop();
  EXPECT_FALSE(PvpMatch::active);
  EXPECT_TRUE(PvpMatch::left.empty());
  EXPECT_TRUE(PvpMatch::right.empty());
  EXPECT_TRUE(PvpMatch::arena);
  // Neither call clears this static flag, so the test does it itself.
  PvpMatch::arena = false;
}

}  // namespace
}  // namespace torlune::battle

namespace torlune::battle {
namespace {

TEST(TeamBonus, HeroIdsAreLookedUpInTheCatalogue) {
  EXPECT_EQ(TeamBonus::element_of("vesper"), "Fire");
  EXPECT_EQ(TeamBonus::element_of("aiden"), "Light");
  EXPECT_EQ(TeamBonus::element_of("rift_imp"), "");
  // The unknown id adds nothing, so one Fire plus two jokers makes 3, the lowest count that earns
  // a bonus.
  const std::vector<std::string> ids = {"vesper", "rift_imp", "aiden", "orrin"};  // Fire, -, Light, Dark
  const TeamBonusResult r = TeamBonus::evaluate(ids);
  EXPECT_EQ(r, (TeamBonusResult{3, "Fire", 10, 5, 0}));
}

// The last line-up's bonus is kept: another line-up, or the same ids in a shorter list, must
// not be given it.
TEST(TeamBonus, EachLineUpGetsItsOwnBonusWhenTheyAlternate) {
  const std::vector<std::string> fire = {"vesper", "aiden", "orrin"};
  // A prefix of the list above: a comparison that stopped at the shorter length would wrongly
  // return the bonus for three.
  const std::vector<std::string> shorter = {"vesper", "aiden"};
  const std::vector<std::string> none;
  const TeamBonusResult three{3, "Fire", 10, 5, 0};
  const TeamBonusResult two{2, "Fire", 0, 0, -1};
  // The repeated call checks an unchanged line-up, the others a changed one; the second pass
  // starts with the previous pass's result already kept.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(TeamBonus::evaluate(fire), three);
    EXPECT_EQ(TeamBonus::evaluate(fire), three);
    EXPECT_EQ(TeamBonus::evaluate(shorter), two);
    EXPECT_EQ(TeamBonus::evaluate(none), TeamBonusResult{});
    EXPECT_EQ(TeamBonus::evaluate(fire), three);
  }
}

}  // namespace
}  // namespace torlune::battle

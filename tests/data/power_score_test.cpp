// Combat power: the offence and durability estimate, the penetration factor against the
// reference enemy, the kit factors of skill-ups, and the power of heroes, copies and loadouts.
#include "data/power_score.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "backend_scope.hpp"
#include "data/chapter_standard.hpp"
#include "data/team_roster.hpp"

namespace torlune::data {
namespace {

// The worked statistics: offence 121.992, durability 1736.52, power 921.
PowerStats worked() {
  // Level 10 picks the reference defence 74.25, and penetration 0 keeps its factor at 1. Offence
  // is then 100 attack x 1.15 for critical hits x 1.04 x 1.02 = 121.992, where 1.15 comes from a
  // (20 - 5)% chance of 100% extra damage.
  PowerStats p;
  StatBlock& s = p.stats;
  s.hp = 1000;
  s.p_atk = 100;
  s.m_atk = 0;
  s.crit = 20;
  s.crit_dmg = 200;
  s.pen = 0;
  s.hit = 20;
  s.debuff_hit = 10;
  s.p_def = 50;
  s.m_def = 50;
  s.free = 10;
  s.crit_resis = 5;
  s.crit_def = 5;
  s.debuff_resis = 10;
  s.spd = 100;
  p.level = 10;
  return p;
}

TEST(PowerCompute, WorkedExamples) {
  const PowerResult base = PowerScore::compute(worked());
  EXPECT_NEAR(base.offense, 121.992, 1e-9);
  EXPECT_NEAR(base.durability, 1736.52, 0.005);
  // The powers in this test fit 2 x sqrt(offence x durability) x speed / 100, rounded:
  // sqrt(121.992 x 1736.52) is about 460.26, which gives 921, and 1105 at speed 120.
  EXPECT_EQ(base.power, 921);

  PowerStats fast = worked();
  fast.stats.spd = 120;
  EXPECT_EQ(PowerScore::compute(fast).power, 1105);

  PowerStats pierce = worked();
  pierce.stats.pen = 20;
  const PowerResult p = PowerScore::compute(pierce);
  // Penetration 20 counts as 0.2 against 74.25, a factor of about 1.0672: 121.992 x 1.0672 =
  // 130.19.
  EXPECT_NEAR(p.offense, 130.19, 0.005);
  EXPECT_EQ(p.power, 951);

  EXPECT_DOUBLE_EQ(PowerScore::enemy_ref(10), 74.25);
}

TEST(PowerCompute, CapsAndFloorsOfTheInputs) {
  // Each call starts from a fresh worked(), so changes do not add up. The function pointer
  // parameter takes lambdas without captures.
  const auto power_with = [](void (*change)(StatBlock&)) {
    PowerStats p = worked();
    change(p.stats);
    return PowerScore::compute(p);
  };
  // Critical chance at or below the enemy's 5 resistance adds nothing.
  const PowerResult no_crit = power_with([](StatBlock& s) { s.crit = 5; });
  EXPECT_DOUBLE_EQ(no_crit.offense, 100 * 1.04 * 1.02);
  // The surplus over 5 is floored at 0, so a negative chance does not lower offence.
  EXPECT_EQ(power_with([](StatBlock& s) { s.crit = -40; }), no_crit);
  // Debuff points count up to 30, penetration up to 60.
  EXPECT_EQ(power_with([](StatBlock& s) { s.debuff_hit = 45; }),
            power_with([](StatBlock& s) { s.debuff_hit = 30; }));
  // Shows that points below the cap do count; without it the check above would pass even if
  // debuff_hit were ignored.
  EXPECT_NE(power_with([](StatBlock& s) { s.debuff_hit = 29; }),
            power_with([](StatBlock& s) { s.debuff_hit = 30; }));
  EXPECT_EQ(power_with([](StatBlock& s) { s.debuff_resis = 300; }),
            power_with([](StatBlock& s) { s.debuff_resis = 30; }));
  EXPECT_EQ(power_with([](StatBlock& s) { s.pen = 80; }),
            power_with([](StatBlock& s) { s.pen = 60; }));
  // Magic attack counts when it is the larger attack.
  EXPECT_EQ(power_with([](StatBlock& s) {
              s.p_atk = 0;
              s.m_atk = 100;
            }),
            PowerScore::compute(worked()));
}

TEST(PowerCompute, HostileStatisticsGiveAWholeNumberAtLeastZero) {
  const auto power_with = [](void (*change)(StatBlock&)) {
    PowerStats p = worked();
    change(p.stats);
    return PowerScore::compute(p).power;
  };
  EXPECT_EQ(power_with([](StatBlock& s) { s.hp = -5000; }), 0);
  EXPECT_EQ(power_with([](StatBlock& s) { s.spd = -100; }), 0);
  // NaN has no defined conversion to an integer in C++, so it has to be caught before the cast; it
  // counts as no power at all.
  EXPECT_EQ(power_with([](StatBlock& s) { s.p_atk = std::nan(""); }), 0);
  // The ceiling of 2000000000 still fits a 32-bit int, whose largest value is 2147483647.
  EXPECT_EQ(power_with([](StatBlock& s) { s.hp = 1e300; }), 2000000000);
  EXPECT_GT(power_with([](StatBlock& s) { s.p_def = -1e9; }), 0);
}

TEST(PowerCompute, StatisticsRecordsReadWithTheirDefaults) {
  // The text "100" is read as a number. Fields left out do not all become 0: critical damage gets
  // 200 and speed 100, and as speed is a factor of the power, 0 there would wipe it out.
  const PowerStats p = PowerStats::from_json(json::parse(R"({"hp": 1000, "p_atk": "100", "level": 10})"));
  EXPECT_DOUBLE_EQ(p.stats.hp, 1000);
  EXPECT_DOUBLE_EQ(p.stats.p_atk, 100);
  EXPECT_DOUBLE_EQ(p.stats.crit_dmg, 200);
  EXPECT_DOUBLE_EQ(p.stats.spd, 100);
  EXPECT_DOUBLE_EQ(p.stats.crit, 0);
  EXPECT_EQ(p.level, 10);
  EXPECT_EQ(PowerStats::from_json(json::parse("[1, 2]")).level, 1);
}

TEST(PowerPenetration, FactorAgainstTheReferenceDefence) {
  EXPECT_DOUBLE_EQ(PowerScore::_pen_factor(74.25, 0.0), 1.0);
  // (1 - 0.7 x 59.4 / 99.4) / (1 - 0.7 x 74.25 / 114.25)
  EXPECT_NEAR(PowerScore::_pen_factor(74.25, 0.2), (1 - 0.7 * 59.4 / 99.4) / (1 - 0.7 * 74.25 / 114.25),
              1e-12);
  EXPECT_GT(PowerScore::_pen_factor(80, 0.6), PowerScore::_pen_factor(80, 0.3));
}

TEST(PowerPenetration, EnemyReferenceIsClampedAndCachedByLevel) {
  // Empties the cache first so that the values below are worked out here and not left over from
  // earlier tests.
  PowerScore::clear_cache();
  EXPECT_DOUBLE_EQ(PowerScore::enemy_ref(0), PowerScore::enemy_ref(1));
  EXPECT_DOUBLE_EQ(PowerScore::enemy_ref(500), PowerScore::enemy_ref(60));
  EXPECT_GT(PowerScore::enemy_ref(60), PowerScore::enemy_ref(10));
  EXPECT_DOUBLE_EQ(PowerScore::enemy_ref(10), 74.25);
  EXPECT_DOUBLE_EQ(PowerScore::enemy_ref(10, "def"), PowerScore::enemy_ref(10));
}

// ---- Kit factors ----

TEST(PowerKit, SkillUpsScaleTheKitForEveryHero) {
  ASSERT_EQ(TeamRoster::HEROES.size(), PowerScore::KIT.size());
  for (const auto& h : TeamRoster::HEROES) {
    SCOPED_TRACE(std::string(h.id));
    // The result is relative to the hero without skill-ups, so zero ups must give the neutral
    // factors: offence 1 and nothing added.
    const auto none = PowerScore::kit(h.id, {0, 0, 0}, 150);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, (KitFactors{1.0, 0.0, 0.0, 0.0}));
    EXPECT_NEAR(PowerScore::kit(h.id, {1, 1, 1}, 150)->off, 1.1, 1e-12);
    EXPECT_NEAR(PowerScore::kit(h.id, {2, 2, 2}, 150)->off, 1.2, 1e-12);
  }
  EXPECT_FALSE(PowerScore::kit("rift_imp", {1, 1, 1}, 100));
  EXPECT_FALSE(PowerScore::kit("", {0, 0, 0}, 100));
}

// Bonuses are compared as one plus their sum, after against before: for aiden 1.2 grows to 1.21, a
// gain of about 0.0083 and not of 0.1.
TEST(PowerKit, ChancesLimitHowFarBonusesGrow) {
  // aiden: skill 2's d grows, skill 3's (chance 0.7) does not.
  EXPECT_NEAR(PowerScore::kit("aiden", {1, 1, 1}, 100)->d, 1.21 / 1.2 - 1.0, 1e-12);
  for (int n : {1, 2, 5}) {
    EXPECT_NEAR(PowerScore::kit("eldrin", {n, n, n}, 100)->d, 0.0, 1e-12) << n;
  }
  // vesper: skill 1 (chance 0.35) grows to 2x; skills 2 and 3 (chance 0.7) never grow.
  const double base_o = 0.04 + 0.06 + 0.06;
  // Twenty skill-ups at 10% each would make 0.04 three times as large, but it stops at 0.08; the
  // two parts of 0.06 stay, so 1.20 / 1.16 - 1 is about 0.0345. With three skill-ups 0.04 becomes
  // 0.052, still under the limit.
  EXPECT_NEAR(PowerScore::kit("vesper", {20, 20, 20}, 100)->o, (1 + 0.08 + 0.12) / (1 + base_o) - 1,
              1e-12);
  EXPECT_NEAR(PowerScore::kit("vesper", {3, 0, 0}, 100)->o, (1 + 0.04 * 1.3 + 0.12) / (1 + base_o) - 1,
              1e-12);
}

TEST(PowerKit, HealingAddsHealthByAttack) {
  const auto raw0 = PowerScore::_kit_raw("raina", {0, 0, 0}, 100);
  const auto raw1 = PowerScore::_kit_raw("raina", {1, 1, 1}, 100);
  ASSERT_TRUE(raw0 && raw1);
  EXPECT_NEAR(raw0->hp_add, 481.25, 1e-9);  // the regeneration row does not count
  EXPECT_NEAR(raw1->hp_add, 529.375, 1e-9);
  // kit reports the gain over no skill-ups, 529.375 - 481.25 = 48.125, while _kit_raw gives the
  // full amounts.
  EXPECT_NEAR(PowerScore::kit("raina", {1, 1, 1}, 100)->hp_add, 48.125, 1e-9);
  // Skill 2 alone is raised here, so just a tenth of its healing is added, about 23.47.
  EXPECT_NEAR(PowerScore::kit("mira", {0, 1, 0}, 100)->hp_add, (0.8 / 3) * 0.8 * 0.1 * 2.2 * 500, 1e-9);
  EXPECT_DOUBLE_EQ(PowerScore::kit("varek", {3, 3, 3}, 100)->hp_add, 0.0);
}

TEST(PowerKit, SkillFrequenciesFromCooldowns) {
  struct Case {
    const char* hero;
    std::array<double, 3> freq;
  };
  // The three parts add up to 1, skill 1 having what the others leave. For sylvara skill 3 has
  // 0.2, skill 2 has 0.8 / 3, about 0.267, and 0.533 remains. An unknown hero gets a default split
  // instead of an error.
  const Case cases[] = {{"aiden", {0.5, 0.25, 0.25}},
                        {"sylvara", {0.8 - 4.0 / 15, 0.8 / 3, 0.2}},
                        {"orrin", {0.6, 0.2, 0.2}},
                        {"nobody", {0.5, 0.25, 0.25}}};
  for (const auto& c : cases) {
    const auto f = PowerScore::frequencies(c.hero);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(f[i], c.freq[i], 1e-12) << c.hero << " " << i;
  }
}

// ---- Heroes, copies and loadouts ----

GearPiece worn(std::string slot, int rarity, int tier, int upgrade, std::string owner) {
  GearPiece p;
  // The id has to be built before slot and owner are moved from below; afterwards their contents
  // are unspecified.
  p.id = slot + owner;
  p.slot = std::move(slot);
  p.rarity = rarity;
  p.tier = tier;
  p.upgrade = upgrade;
  p.equipped_hero = std::move(owner);
  return p;
}

TEST(PowerHero, OutsideTheCatalogueIsZero) {
  EXPECT_EQ(PowerScore::_power_core("rift_imp", "rift_imp#1", 10, {}, {0, 0, 0}), PowerResult{});
  EXPECT_EQ(PowerScore::_power_core("", "", 10, {}, {0, 0, 0}), PowerResult{});
}

TEST(PowerHero, StatisticsFollowTheHeroModelAndGear) {
  const PowerStats bare = PowerScore::hero_stats("aiden", "aiden#1", 10, {});
  const StatBlock model = TeamRoster::stats_at("aiden", 10);
  // Health and attack are rounded to whole numbers, while speed keeps its fraction.
  EXPECT_DOUBLE_EQ(bare.stats.hp, std::round(model.hp));
  EXPECT_DOUBLE_EQ(bare.stats.p_atk, std::round(model.p_atk));
  EXPECT_DOUBLE_EQ(bare.stats.m_atk, 0.0);
  EXPECT_NEAR(bare.stats.spd, model.spd, 1e-9);
  EXPECT_DOUBLE_EQ(bare.stats.crit_dmg, 200.0);
  EXPECT_EQ(bare.level, 10);

  const PowerStats lumi = PowerScore::hero_stats("lumi", "lumi#1", 10, {});
  EXPECT_DOUBLE_EQ(lumi.stats.p_atk, 0.0) << "a magic hero attacks with magic";
  EXPECT_GT(lumi.stats.m_atk, 0.0);

  GearPiece helm = worn("helm", 4, 3, 20, "aiden#1");
  GearPiece ring = worn("ring", 4, 1, 0, "aiden#1");
  ring.rows = {GearRow{true, false, "pen", 3, 1}};
  const PowerStats geared = PowerScore::hero_stats("aiden", "aiden#1", 10, {helm, ring});
  // The flat 800 goes in before the 1.5 percent: a base of 1000 would give 1800 x 1.015 = 1827,
  // and 1815 the other way round.
  EXPECT_DOUBLE_EQ(geared.stats.hp, std::round((bare.stats.hp + 800) * 1.015));
  EXPECT_DOUBLE_EQ(geared.stats.p_atk, bare.stats.p_atk + 8);
  EXPECT_DOUBLE_EQ(geared.stats.m_atk, 8.0) << "the ring's main statistic feeds both attacks";
  EXPECT_DOUBLE_EQ(geared.stats.pen, 1.5);
}

class PowerCopy : public ::testing::Test {
 protected:
  void SetUp() override { TeamRoster::register_backend_rules(); }
  // equipment_source is static and one test points it at a local list by reference, so it must be
  // cleared here or a later call would read a list that is gone.
  void TearDown() override { PowerScore::equipment_source = nullptr; }
  test::BackendScope scope;
};

TEST_F(PowerCopy, GuestHeroIdsAreLevelTenWithoutGearOrSkillUps) {
  // The helm is tagged for aiden and is still ignored: an id without a # part is a guest, whose
  // level, gear and skill-ups are fixed.
  const GearList gear = {worn("helm", 4, 3, 20, "aiden")};
  const int guest = PowerScore::for_copy("aiden", gear);
  EXPECT_EQ(guest, PowerScore::_power_core("aiden", "aiden", 10, {}, {0, 0, 0}).power);
  EXPECT_GT(guest, 0);
  EXPECT_EQ(PowerScore::for_copy("nobody#1", {}), 0);
}

TEST_F(PowerCopy, CopiesUseTheirLevelSkillUpsAndOwnGearOnly) {
  auto& be = scope.backend();
  be.set_offline_copy_level("aiden#1", 12);
  be.set_offline_skill_ups("aiden#1", json::array({1, 1, 0}));
  const int plain = PowerScore::_power_core("aiden", "aiden#1", 12, {}, {1, 1, 0}).power;
  EXPECT_EQ(PowerScore::for_copy("aiden#1", {}), plain);
  EXPECT_GT(plain, PowerScore::_power_core("aiden", "aiden#1", 12, {}, {0, 0, 0}).power);

  // Gear is matched on the full copy id, so a piece worn by aiden#2, another copy of the same
  // hero, counts as little as lumi's.
  const GearList others = {worn("helm", 4, 3, 20, "lumi#1"), worn("armor", 4, 3, 20, "aiden#2")};
  EXPECT_EQ(PowerScore::for_copy("aiden#1", others), plain) << "another copy's gear changes nothing";

  const GearList own = {worn("helm", 4, 3, 20, "aiden#1")};
  EXPECT_GT(PowerScore::for_copy("aiden#1", own), plain);
  PowerScore::equipment_source = [&] { return own; };
  // With no list passed, for_copy asks equipment_source for the gear.
  EXPECT_EQ(PowerScore::for_copy("aiden#1"), PowerScore::for_copy("aiden#1", own));
}

TEST_F(PowerCopy, SkillKitOfACopyAndOfAGuest) {
  auto& be = scope.backend();
  be.set_offline_skill_ups("raina#1", json::array({1, 1, 1}));
  const PowerStats stats = PowerScore::hero_stats("raina", "raina#1", 10, {});
  const auto copy_kit = PowerScore::skill_kit("raina#1", "raina", false, stats);
  // The guest flag outranks the id: raina#1 has skill-ups stored, yet as a guest gets the neutral
  // factors.
  const auto guest_kit = PowerScore::skill_kit("raina#1", "raina", true, stats);
  ASSERT_TRUE(copy_kit && guest_kit);
  EXPECT_NEAR(copy_kit->off, 1.1, 1e-12);
  EXPECT_GT(copy_kit->hp_add, 0.0);
  EXPECT_EQ(*guest_kit, (KitFactors{1.0, 0.0, 0.0, 0.0}));
}

TEST(PowerLoadout, LoadoutGearIsWornByThePvpCopy) {
  HeroLoadout l;
  l.hero_id = "vesper";
  l.level = 15;
  l.ups = {2, 1, 1};
  // The copy in a loadout is named pvp_ plus the hero id, and its gear must carry that name; the
  // helm tagged vesper#1 is left out.
  l.items = {worn("weapon", 3, 2, 10, "pvp_vesper"), worn("helm", 3, 2, 10, "vesper#1")};
  l.items[0].weapon_type = "sword";
  const PowerResult r = PowerScore::detail_loadout(l);
  EXPECT_EQ(r, PowerScore::_power_core("vesper", "pvp_vesper", 15, l.items, {2, 1, 1}));
  EXPECT_EQ(PowerScore::for_loadout(l), r.power);
  EXPECT_GT(r.power, PowerScore::_power_core("vesper", "pvp_vesper", 15, {}, {2, 1, 1}).power);
  EXPECT_EQ(r, PowerScore::_power_core("vesper", "pvp_vesper", 15, {l.items[0]}, {2, 1, 1}))
      << "a piece retagged for another owner does not count";

  HeroLoadout defaults;
  defaults.hero_id = "mira";
  EXPECT_EQ(PowerScore::for_loadout(defaults),
            PowerScore::_power_core("mira", "pvp_mira", 10, {}, {0, 0, 0}).power);
  HeroLoadout unknown;
  // An id that names no hero gives 0 power, as it does for copies.
  unknown.hero_id = "../x";
  EXPECT_EQ(PowerScore::for_loadout(unknown), 0);
}

TEST(PowerChapter, ChapterFactorScalesTheReference) {
  // Outside a battle the chapter is 1; a chapter-2 battle doubles the divisors.
  ASSERT_EQ(ChapterStandard::current, 1);
  const PowerResult ch1 = PowerScore::compute(worked());
  ChapterStandard::current = 2;
  const PowerResult ch2 = PowerScore::compute(worked());
  // The chapter is shared static state that compute reads, so it goes back to 1 before the checks.
  // The last one also shows that nothing worked out under chapter 2 is kept.
  ChapterStandard::current = 1;
  EXPECT_LT(ch2.offense, ch1.offense);
  EXPECT_EQ(PowerScore::compute(worked()), ch1);
}

}  // namespace
}  // namespace torlune::data

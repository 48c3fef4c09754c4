/*
 * Checks how TeamRoster turns a hero's level into combat numbers: the level-10 points are scaled
 * and rounded, a StatBlock is derived from them, and secondary picks seven values out of that
 * block. Many expected values are worked out by hand, so a changed formula shows up here as a
 * wrong number. sim_mult is shared state that scales both stats_at and level_factor, so it must be
 * back at 1.0 when a test ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/team_roster.hpp"

using namespace torlune::data;

namespace {

// All arguments are doubles, so two swapped ones still compile; the order is that of the
// assignments below. pen and crit_dmg aren't parameters because they are fixed here at 0 and 200.
StatBlock block(double hp, double spd, double p_atk, double m_atk, double crit, double hit,
                double debuff_hit, double p_def, double m_def, double crit_resis, double crit_def,
                double free, double debuff_resis) {
  StatBlock s;
  s.hp = hp;
  s.spd = spd;
  s.p_atk = p_atk;
  s.m_atk = m_atk;
  s.pen = 0.0;
  s.crit = crit;
  s.crit_dmg = 200.0;
  s.hit = hit;
  s.debuff_hit = debuff_hit;
  s.p_def = p_def;
  s.m_def = m_def;
  s.crit_resis = crit_resis;
  s.crit_def = crit_def;
  s.free = free;
  s.debuff_resis = debuff_resis;
  return s;
}

void expect_block_near(const StatBlock& got, const StatBlock& want) {
  for (auto key : StatBlock::KEYS) {
    EXPECT_NEAR(got.get(key), want.get(key), 1e-9) << key;
  }
}

}  // namespace

TEST(TeamRosterStats, AidenAtLevelsOneTenTwenty) {
  struct Case {
    int level;
    std::vector<int> points;
    double hp, p_atk, spd;
  };
  const Case cases[] = {
      {1, {58, 10, 69, 52, 24, 26}, 921, (58 + 25 + 5.2 + 4.8) * 1.2, 107.4},
      {10, {78, 10, 93, 70, 33, 35}, 1137, 168.72, 108.3},
      {20, {102, 10, 122, 92, 43, 46}, 1398, 263.76, 109.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Points are the level-10 values times level_scale, rounded, except the second one, AGI, which
    // stays put: 78 * 0.74 = 57.72 gives 58 at level 1, and 78 * 1.314 = 102.49 gives 102 at level
    // 20.
    EXPECT_EQ(TeamRoster::points_at("aiden", c.level), c.points);
    StatBlock s = TeamRoster::stats_at("aiden", c.level);
    EXPECT_NEAR(s.hp, c.hp, 1e-9);
    // Attack is the main stat, plus the square of its whole tens, plus a fifth each of LUK and
    // DEX, times 1.2. At level 10 that is (78 + 7 * 7 + 7 + 6.6) * 1.2 = 168.72.
    EXPECT_NEAR(s.p_atk, c.p_atk, 1e-9);
    EXPECT_NEAR(s.spd, c.spd, 1e-9);
    EXPECT_EQ(s.m_atk, 0.0);
  }
  // Every key at level 10.
  expect_block_near(TeamRoster::stats_at("aiden", 10),
                    block(1137, 108.3, 168.72, 0, 10.5, 33, 23.5, 93, 81.5, 10.72, 16.08, 5, 39.75));
}

TEST(TeamRosterStats, AttackStatFollowsRoleAndMagic) {
  // orrin: control and magic, attacks with DEX and has no DEX side part.
  StatBlock orrin = TeamRoster::stats_at("orrin", 10);
  EXPECT_NEAR(orrin.m_atk, (79 + 49 + 8) * 1.2, 1e-9);
  EXPECT_NEAR(orrin.m_atk, 163.2, 1e-9);
  EXPECT_EQ(orrin.p_atk, 0.0);
  // lumi: magic, not control, attacks with INT plus LUK and DEX side parts.
  StatBlock lumi = TeamRoster::stats_at("lumi", 10);
  EXPECT_NEAR(lumi.m_atk, 169.92, 1e-9);
  EXPECT_EQ(lumi.p_atk, 0.0);
  // The role key alone decides "control": the same points as a non-control physical hero.
  const std::vector<int> pts{78, 10, 93, 70, 33, 35};
  // Control makes DEX the main stat and drops its side part: 33 has three whole tens, so 9 takes
  // the place of 49.
  EXPECT_NEAR(TeamRoster::derive_from(pts, false, "control").p_atk, (33 + 9 + 7) * 1.2, 1e-9);
  EXPECT_NEAR(TeamRoster::derive_from(pts, false, "wizard").p_atk, 168.72, 1e-9);
  EXPECT_NEAR(TeamRoster::derive_from(pts, true, "tank").m_atk, (70 + 49 + 7 + 6.6) * 1.2, 1e-9);
}

TEST(TeamRosterStats, LevelScaleTable) {
  struct Case {
    int level;
    double scale;
  };
  // Levels in between are interpolated: 2 gives 0.74 + 0.121 / 4 = 0.77025, and 15 lies halfway
  // between 1.0 and 1.314. Levels below 1 use the value of 1, and 150 uses that of 100.
  const Case cases[] = {{-5, 0.74},  {0, 0.74},   {1, 0.74},  {2, 0.77025}, {5, 0.861},
                        {10, 1.0},   {15, 1.157}, {20, 1.314}, {50, 2.19},  {60, 2.47},
                        {100, 3.59}, {150, 3.59}};
  for (const auto& c : cases) EXPECT_NEAR(TeamRoster::level_scale(c.level), c.scale, 1e-9) << c.level;
}

TEST(TeamRosterStats, AgilityNeverScales) {
  for (int level : {1, 10, 60}) {
    // free is half of AGI, so a fixed AGI of 6 keeps it at 3 at each level tried.
    EXPECT_DOUBLE_EQ(TeamRoster::stats_at("eldrin", level).free, 3.0) << level;
    EXPECT_EQ(TeamRoster::points_at("eldrin", level)[AGI], 6) << level;
  }
}

TEST(TeamRosterStats, UnknownHeroFallsBack) {
  EXPECT_TRUE(TeamRoster::points_at("nobody", 10).empty());
  StatBlock s = TeamRoster::stats_at("nobody", 25);
  for (auto key : StatBlock::KEYS) {
    double want = key == "hp" ? 300.0 : key == "spd" ? 100.0 : key == "crit_dmg" ? 200.0 : 0.0;
    EXPECT_EQ(s.get(key), want) << key;
  }
  SecondaryStats sec = TeamRoster::secondary("nobody");
  // These fallbacks don't come from the block above: its crit is 0, while this row starts with a
  // crit of 25.
  EXPECT_EQ(sec, (SecondaryStats{25.0, 4.0, 8.0, 26.0, 10.0, 8.0, 5.0}));
}

TEST(TeamRosterStats, SecondaryComesFromTheLevelBlock) {
  StatBlock s = TeamRoster::stats_at("vesper", 20);
  SecondaryStats sec = TeamRoster::secondary("vesper", 20);
  EXPECT_EQ(sec, (SecondaryStats{s.crit, s.crit_resis, s.crit_def, s.hit, s.debuff_hit, s.debuff_resis, s.free}));
  EXPECT_NEAR(TeamRoster::secondary("aiden").crit_resis, 10.72, 1e-9);
}

TEST(TeamRosterStats, SimMultScalesLevelValuesOnly) {
  // The results are collected first and compared only after the reset, so a failing check can't
  // leave the multiplier at 2 for later tests.
  TeamRoster::sim_mult = 2.0;
  StatBlock s = TeamRoster::stats_at("aiden", 10);
  double factor = TeamRoster::level_factor(10);
  SecondaryStats sec = TeamRoster::secondary("aiden", 10);
  TeamRoster::sim_mult = 1.0;
  EXPECT_NEAR(s.hp, 2274, 1e-9);
  EXPECT_NEAR(s.p_atk, 337.44, 1e-9);
  EXPECT_NEAR(s.p_def, 186, 1e-9);
  EXPECT_NEAR(s.m_def, 163, 1e-9);
  EXPECT_NEAR(s.spd, 108.3, 1e-9);  // not scaled
  EXPECT_NEAR(s.crit, 10.5, 1e-9);
  EXPECT_NEAR(sec.crit, 10.5, 1e-9);
  EXPECT_DOUBLE_EQ(factor, 2.0);
}

TEST(TeamRosterStats, LevelFactor) {
  struct Case {
    int level;
    double factor;
  };
  // The factor rises by 0.025 per level to 1.0 at level 10, then by 0.05 per level to 1.5 at level
  // 20, and stays flat outside 1 to 20.
  const Case cases[] = {{-3, 0.775}, {1, 0.775}, {9, 0.975}, {10, 1.0}, {11, 1.05}, {20, 1.5}, {30, 1.5}};
  for (const auto& c : cases) EXPECT_NEAR(TeamRoster::level_factor(c.level), c.factor, 1e-12) << c.level;
}

TEST(TeamRosterStats, LevelTenCatalogueColumnsComeFromTheDerivation) {
  struct Row {
    const char* id;
    int hp, atk, def, m_def, spd;
    double hit, free;
  };
  const Row rows[] = {
      {"aiden", 1137, 169, 93, 82, 108, 33.0, 5.0},    {"lumi", 975, 170, 75, 76, 117, 35.0, 13.5},
      {"raina", 1020, 171, 80, 79, 113, 34.0, 9.5},    {"vesper", 984, 173, 76, 73, 115, 34.0, 12.0},
      {"sylvara", 1002, 160, 78, 64, 120, 76.0, 12.0}, {"orrin", 1029, 163, 81, 54, 117, 79.0, 9.5},
      {"stella", 930, 195, 70, 77, 114, 32.0, 11.0},   {"varek", 1110, 164, 90, 75, 109, 30.0, 6.0},
      {"eldrin", 1308, 157, 112, 80, 106, 30.0, 3.0},  {"mira", 1065, 161, 85, 78, 113, 36.0, 9.0},
      {"nerissa", 1002, 162, 78, 53, 119, 78.0, 11.0},
  };
  // Equal sizes plus a successful lookup of each row mean no catalogue hero lacks a row.
  ASSERT_EQ(TeamRoster::DETAILS().size(), std::size(rows));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    // The derivation itself, rounded as the catalogue rounds it.
    StatBlock s = TeamRoster::derive_stats(r.id);
    EXPECT_EQ(std::lround(s.hp), r.hp);
    EXPECT_EQ(std::lround(std::max(s.p_atk, s.m_atk)), r.atk);
    EXPECT_EQ(std::lround(s.p_def), r.def);
    // std::lround rounds halves away from zero: aiden's 81.5 becomes 82.
    EXPECT_EQ(std::lround(s.m_def), r.m_def);
    EXPECT_EQ(std::lround(s.spd), r.spd);
    // What every reader of the catalogue sees.
    const HeroDetails* d = TeamRoster::details(r.id);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->hp, r.hp);
    EXPECT_EQ(d->atk, r.atk);
    EXPECT_EQ(d->def, r.def);
    EXPECT_EQ(d->m_def, r.m_def);
    EXPECT_EQ(d->spd, r.spd);
    EXPECT_DOUBLE_EQ(d->hit, r.hit);
    EXPECT_DOUBLE_EQ(d->free, r.free);
  }
}

TEST(StatBlock, AccessByKey) {
  StatBlock s;
  EXPECT_EQ(StatBlock::KEYS.size(), 15u);
  for (size_t i = 0; i < StatBlock::KEYS.size(); ++i) {
    // Each key gets its position plus one, so the checks below also pin the key order: hp first,
    // free fourteenth, debuff_resis last.
    EXPECT_TRUE(s.set(StatBlock::KEYS[i], static_cast<double>(i + 1)));
  }
  EXPECT_EQ(s.hp, 1.0);
  EXPECT_EQ(s.debuff_resis, 15.0);
  EXPECT_FALSE(s.set("atk", 5.0));  // a gear key, not a block key
  EXPECT_EQ(s.get("atk", -1.0), -1.0);
  EXPECT_TRUE(s.add("free", 0.5));
  EXPECT_EQ(s.free, 14.5);
  EXPECT_EQ(StatBlock::from_json(s.to_json()), s);
  EXPECT_EQ(StatBlock::from_json(torlune::json::parse(R"({"hp":"12","spd":null})")).hp, 12.0);
}

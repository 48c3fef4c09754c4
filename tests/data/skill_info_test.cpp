/*
 * Checks the figures shown for hero skills: which rows a skill has, how a row grows with the
 * skill's level, and how the result is printed. SkillInfo::rows supplies the rows, row_of picks
 * one by its English label, value_at works out the value at a level and percent_text turns it into
 * text. Each level adds a tenth of the base; chance rows stop growing at 0.7, damage and healing
 * rows do not.
 */
#include <gtest/gtest.h>

#include "data/skill_info.hpp"
#include "data/team_roster.hpp"

using namespace torlune::data;

namespace {
ValueRow row_of(const char* hero, int skill, const char* label) {
  for (const auto& r : SkillInfo::rows(hero, skill)) {
    if (r.label.en == label) return r;
  }
  // ADD_FAILURE is used because an ASSERT macro cannot return from a function with a result. The
  // test goes on with an empty row, and this message tells which label was missing.
  ADD_FAILURE() << hero << " " << skill << " has no " << label;
  return {};
}
}  // namespace

TEST(SkillInfo, PercentText) {
  struct Case {
    double value;
    const char* text;
  };
  // Fractions become percent with one decimal, dropped when it is zero: 0.385 gives 38.5% and 2.2
  // gives 220%. A tiny negative value must print as 0%, without a minus sign.
  const Case cases[] = {{0.7, "70%"},   {0.385, "38.5%"}, {2.2, "220%"}, {1.155, "115.5%"},
                        {0.0, "0%"},    {1.05, "105%"},   {0.165, "16.5%"}, {2.42, "242%"},
                        {0.06, "6%"},   {-0.0001, "0%"}};
  for (const auto& c : cases) EXPECT_EQ(SkillInfo::percent_text(c.value), c.text) << c.value;
}

TEST(SkillInfo, ChanceRowsStopAtTheCap) {
  ValueRow slow = row_of("lumi", 2, "Slow chance");
  EXPECT_TRUE(slow.chance);
  // 0.5 grows by 0.05 a level, reaches 0.7 at level 4 and stays there.
  const double want[] = {0.5, 0.55, 0.6, 0.65, 0.7, 0.7, 0.7};
  for (int level = 0; level < 7; ++level) EXPECT_NEAR(SkillInfo::value_at(slow, level), want[level], 1e-12) << level;
  // A base of 0.7 never grows.
  for (int level = 0; level < 5; ++level) {
    EXPECT_EQ(SkillInfo::percent_text(SkillInfo::value_at(row_of("aiden", 3, "Taunt chance"), level)), "70%");
  }
  // A base above the cap keeps its base.
  ValueRow high{{"x", "x"}, 0.9, true};
  EXPECT_DOUBLE_EQ(SkillInfo::value_at(high, 3), 0.9);
  ValueRow needle = row_of("nerissa", 1, "Slow chance");
  // Growth is linear on a base of 0.15: two levels give 0.15 * 1.2 = 0.18, where compounding would
  // give 0.1815.
  EXPECT_NEAR(SkillInfo::value_at(needle, 1), 0.165, 1e-12);
  EXPECT_NEAR(SkillInfo::value_at(needle, 2), 0.18, 1e-12);
}

TEST(SkillInfo, ValueRowsGrowWithoutCap) {
  struct Case {
    const char* hero;
    int skill;
    int level;
    const char* text;
  };
  // Levels count from 0, so level 0 shows the base: 105% for vesper, then 1.05 * 1.1 = 115.5%. The
  // 350% at level 4 is a base of 250% times 1.4.
  const Case cases[] = {{"vesper", 1, 0, "105%"}, {"vesper", 1, 1, "115.5%"}, {"stella", 3, 0, "220%"},
                        {"stella", 3, 1, "242%"}, {"lumi", 3, 4, "350%"},     {"raina", 3, 0, "130%"}};
  for (const auto& c : cases) {
    // The string_view makes this a comparison of characters; two const char* would compare
    // addresses.
    ValueRow row = c.hero == std::string_view("raina") ? row_of(c.hero, c.skill, "Healing")
                                                       : row_of(c.hero, c.skill, "Damage");
    EXPECT_FALSE(row.chance);
    EXPECT_EQ(SkillInfo::percent_text(SkillInfo::value_at(row, c.level)), c.text) << c.hero << " " << c.level;
  }
}

TEST(SkillInfo, RowsPerHeroAndSkill) {
  for (const auto& h : TeamRoster::HEROES) {
    for (int skill = 1; skill <= 3; ++skill) {
      auto rows = SkillInfo::rows(h.id, skill);
      EXPECT_FALSE(rows.empty()) << h.id << " " << skill;
      for (const auto& r : rows) {
        EXPECT_FALSE(r.label.th.empty());
        EXPECT_GT(r.value, 0.0);
      }
    }
  }
  // Skills are numbered from 1 to 3. A number outside that range, or an id without skill rows,
  // gives an empty list and no error.
  EXPECT_TRUE(SkillInfo::rows("aiden", 4).empty());
  EXPECT_TRUE(SkillInfo::rows("aiden", 0).empty());
  EXPECT_TRUE(SkillInfo::rows("rift_warden", 1).empty());
  auto vesper3 = SkillInfo::rows("vesper", 3);
  // An ASSERT, because the indexing below would read past the end of a shorter list.
  ASSERT_EQ(vesper3.size(), 3u);
  EXPECT_EQ(vesper3[0].label.en, "Damage");
  EXPECT_EQ(vesper3[1].label.en, "Extra damage on bleeding enemies");
  EXPECT_TRUE(vesper3[2].chance);
  // One Thai word for damage, but stella's third says it is the total of her volleys.
  EXPECT_EQ(SkillInfo::rows("aiden", 1)[0].label.th, SkillInfo::rows("orrin", 3)[0].label.th);
  EXPECT_NE(SkillInfo::rows("stella", 3)[0].label.th, SkillInfo::rows("aiden", 1)[0].label.th);
  EXPECT_NEAR(SkillInfo::rows("stella", 3)[0].value, 2.2, 1e-12);
}

/*
 * Checks the rules for raising hero skills: when it is allowed, what it costs, how much it
 * strengthens a skill and how stored counts are repaired. Three skills share slots that come with
 * the hero's level, one for every ten levels. check answers an empty text when the raise is
 * allowed and otherwise a reason key, which reason_text turns into a line for the player.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/skill_up.hpp"
#include "data/tr.hpp"

using namespace torlune;
using namespace torlune::data;

TEST(SkillUp, CheckCases) {
  struct Case {
    int level;
    std::vector<int> ups;
    int skill;
    const char* reason;
  };
  // At level 20 there are 2 slots: {1, 0, 0} leaves one free, yet skill 1 is refused because it is
  // already ahead of the others. {1, 1, 0} has used both, so skill 3 gets "no slot". A short or
  // empty list counts as zeros for the skills it lacks.
  const Case cases[] = {
      {20, {1, 0, 0}, 1, "balance"},  {20, {1, 0, 0}, 2, ""},        {20, {1, 1, 0}, 3, "no slot"},
      {30, {1, 1, 0}, 3, ""},         {30, {}, 0, "bad skill"},      {30, {}, 4, "bad skill"},
      {9, {}, 1, "no slot"},          {10, {}, 3, ""},               {50, {2, 2, 0}, 3, ""},
      {50, {2, 2, 1}, 3, "no slot"},  {50, {2, 1, 1}, 1, "balance"}, {40, {1}, 2, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SkillUp::check(c.level, c.ups, c.skill), c.reason)
        << "level " << c.level << " skill " << c.skill << " ups " << c.ups.size();
  }
}

TEST(SkillUp, SlotsCostScaleAndClean) {
  EXPECT_EQ(SkillUp::slots_total(9), 0);
  EXPECT_EQ(SkillUp::slots_total(10), 1);
  EXPECT_EQ(SkillUp::slots_total(55), 5);
  const std::vector<int> ups{2, 0, 1};
  EXPECT_EQ(SkillUp::slots_used(ups), 3);
  // Skill numbers start at 1, so skill 1 reads the first count: 2 raises at a tenth each give 1.2.
  // Numbers outside 1 to 3 scale by 1.0.
  EXPECT_DOUBLE_EQ(SkillUp::scale(ups, 1), 1.2);
  EXPECT_DOUBLE_EQ(SkillUp::scale(ups, 3), 1.1);
  EXPECT_DOUBLE_EQ(SkillUp::scale(ups, 4), 1.0);
  EXPECT_DOUBLE_EQ(SkillUp::scale(ups, 0), 1.0);
  // The cost is the argument clamped to 1 to 3: -2 costs 1 copy and 5 costs 3.
  for (auto [skill, copies] : {std::pair{-2, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}}) {
    EXPECT_EQ(SkillUp::cost(skill), copies) << skill;
  }
  struct Case {
    const char* raw;
    SkillUp::Counts clean;
  };
  // The result has three counts whatever comes in: extra entries are dropped and absent ones are
  // 0. Text and fractions are read as rounded numbers, true counts as 1, and null or unreadable
  // text as 0.
  const Case cases[] = {
      {"[2]", {2, 0, 0}},      {"[1,2,3,4]", {1, 2, 3}},   {"[]", {0, 0, 0}},        {"null", {0, 0, 0}},
      {"{\"a\":1}", {0, 0, 0}}, {"[\"2\",1.6,null]", {2, 2, 0}}, {"[\"x\",true]", {0, 1, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(SkillUp::clean(json::parse(c.raw)), c.clean) << c.raw;
}

TEST(SkillUp, ReasonTexts) {
  set_language("en");
  EXPECT_EQ(SkillUp::reason_text("no slot"), "No skill-up slot left. You get one more every 10 hero levels.");
  EXPECT_EQ(SkillUp::reason_text("fodder locked"), "A chosen copy is locked.");
  // A key without a text of its own comes back unchanged, so an unexpected server message still
  // reaches the player.
  EXPECT_EQ(SkillUp::reason_text("bad skill"), "bad skill");
  EXPECT_EQ(SkillUp::reason_text("server is on fire"), "server is on fire");
  set_language("th");
  EXPECT_EQ(SkillUp::reason_text("fodder locked"), "ร่างที่เลือกไว้ถูกล็อกอยู่");
  for (const char* r : {"no slot", "balance", "not enough copies", "fodder worn", "fodder locked"}) {
    set_language("en");
    // Kept before the language changes, since the next lookup of the same key answers in Thai.
    std::string en = SkillUp::reason_text(r);
    set_language("th");
    EXPECT_NE(SkillUp::reason_text(r), en) << r;  // every reason has its own Thai text
  }
}

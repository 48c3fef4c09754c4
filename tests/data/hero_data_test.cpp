/*
 * Pins down the starting values of `HeroData` and its arithmetic: speed is kept as a rounded whole
 * plus a signed remainder, and stats are read and changed by field name, with whole-number fields
 * rounded after each change.
 */
#include <gtest/gtest.h>

#include "data/hero_data.hpp"

using namespace torlune::data;

TEST(HeroData, DefaultsOfAnUnfilledRecord) {
  HeroData d;
  EXPECT_EQ(d.hero_id, "hero_001");
  EXPECT_EQ(d.hero_name, "Hero Name");
  EXPECT_EQ(d.base_max_hp, 1000);
  EXPECT_EQ(d.base_p_atk, 120);
  EXPECT_EQ(d.base_m_atk, 0);
  EXPECT_EQ(d.base_p_def, 80);
  EXPECT_EQ(d.base_m_def, 60);
  EXPECT_EQ(d.base_crit, 15.0);
  EXPECT_EQ(d.base_crit_resis, 5.0);
  EXPECT_EQ(d.base_spd, 100);
  EXPECT_EQ(d.skill_2_max_cd, 3);
  EXPECT_EQ(d.skill_3_max_cd, 4);
  EXPECT_EQ(d.element, ElementType::FIRE);
  EXPECT_EQ(d.role, HeroRole::ATTACK);
  EXPECT_EQ(d.damage_type, DamageType::PHYSICAL);
  EXPECT_TRUE(d.has_ultimate());
  // An ultimate exists as long as its name is not empty.
  d.skill_3_name.clear();
  EXPECT_FALSE(d.has_ultimate());
  // Fixes the numeric values, so reordering the enums fails here.
  EXPECT_EQ(static_cast<int>(ElementType::DARK), 6);
  EXPECT_EQ(static_cast<int>(HeroRole::CONTROL), 3);
}

TEST(HeroData, SpeedSplitsIntoWholeAndFraction) {
  struct Case {
    double speed;
    int whole;
    double frac;
  };
  // The whole part is rounded, not cut off, so the remainder can be negative: 119.6 is 120 - 0.4,
  // and 108.5 rounds up to 109 - 0.5.
  const Case cases[] = {{117.4, 117, 0.4}, {119.6, 120, -0.4}, {108.5, 109, -0.5}, {100.0, 100, 0.0}};
  for (const auto& c : cases) {
    HeroData d;
    d.set_speed(c.speed);
    EXPECT_EQ(d.base_spd, c.whole) << c.speed;
    EXPECT_NEAR(d.base_spd_frac, c.frac, 1e-9) << c.speed;
    EXPECT_NEAR(d.speed(), c.speed, 1e-9);
  }
}

TEST(HeroData, WholeFieldsStayWhole) {
  HeroData d;
  EXPECT_TRUE(d.add("base_p_atk", 2.6));
  // 120 + 2.6 = 122.6, rounded to 123.
  EXPECT_EQ(d.base_p_atk, 123);
  EXPECT_TRUE(d.add("base_accuracy", 2.6));
  EXPECT_DOUBLE_EQ(d.base_accuracy, 2.6);
  EXPECT_TRUE(d.add_percent("base_max_hp", 8.0));  // 1000 -> 1080
  EXPECT_EQ(d.base_max_hp, 1080);
  EXPECT_TRUE(d.add_percent("base_m_def", 12.5));  // 60 * 1.125 = 67.5 -> 68
  EXPECT_EQ(d.base_m_def, 68);
  EXPECT_TRUE(d.add_percent("base_crit", 10.0));
  EXPECT_DOUBLE_EQ(d.base_crit, 16.5);
  // A name that is not a numeric stat is reported by false.
  EXPECT_FALSE(d.add("hero_name", 1.0));
  EXPECT_FALSE(d.add_percent("atk", 5.0));
  EXPECT_EQ(d.get("base_p_atk"), 123.0);
  // An unknown name gives the caller's fallback.
  EXPECT_EQ(d.get("nothing", -1.0), -1.0);
}

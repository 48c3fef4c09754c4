/*
 * Checks the combat formulas of ChapterStandard against tables of inputs and expected results. The
 * formulas are static and several read ChapterStandard::current, so a test sets that chapter
 * before it calls them and the value holds for the calls that follow. Chapters 1, 2 and 3 weaken
 * the same input by a factor of 1, 2 and 4, while the hit chance ignores the chapter.
 */
#include <gtest/gtest.h>

#include "data/chapter_standard.hpp"
#include "data/stage_state_guard.hpp"

using namespace torlune::data;

namespace {

class ChapterStandardTest : public torlune::test::StageStateTest {};

TEST_F(ChapterStandardTest, RowLookupClampsMissingChapters) {
    struct Case {
        int current;
        double factor;
        double k_def;
    };
    // Chapters below 1 take the first row and chapters above 3 the last, so -4 reads 1.0 and 40.0,
    // and 5 reads 4.0 and 160.0.
    const Case cases[] = {{1, 1.0, 40.0}, {2, 2.0, 80.0}, {3, 4.0, 160.0},
                          {0, 1.0, 40.0}, {-4, 1.0, 40.0}, {5, 4.0, 160.0}};
    for (const Case& c : cases) {
        ChapterStandard::current = c.current;
        EXPECT_DOUBLE_EQ(ChapterStandard::factor(), c.factor) << c.current;
        EXPECT_DOUBLE_EQ(ChapterStandard::k_def(), c.k_def) << c.current;
    }
}

TEST_F(ChapterStandardTest, ChapterOfStage) {
    struct Case {
        const char* id;
        int chapter;
    };
    // The number before the dash picks the chapter, with 11 and 12 counting as 1 and 2; an id
    // without a number gives chapter 1.
    const Case cases[] = {{"11-7", 1}, {"3-2", 3}, {"dungeon", 1}, {"12-4", 2}, {"1-1", 1}, {"team", 1}};
    for (const Case& c : cases) EXPECT_EQ(ChapterStandard::chapter_of(c.id), c.chapter) << c.id;
}

TEST_F(ChapterStandardTest, DefenceReduction) {
    struct Case {
        int chapter;
        double defense;
        double cap;
        double reduction;
    };
    // The share is cap% x defense / (defense + k_def): 120 in chapter 1 gives 0.7 x 120 / 160 =
    // 0.525. A defense of zero or less reduces nothing.
    const Case cases[] = {
        {1, 0, 70, 0.0},        {1, -50, 70, 0.0},    {1, 40, 70, 0.35},   {2, 80, 70, 0.35},
        {3, 160, 70, 0.35},     {1, 120, 70, 0.525},  {1, 40, 50, 0.25},   {1, 1e9, 70, 0.7 * 1e9 / (1e9 + 40)},
    };
    for (const Case& c : cases) {
        ChapterStandard::current = c.chapter;
        EXPECT_NEAR(ChapterStandard::def_reduction(c.defense, c.cap), c.reduction, 1e-12)
            << c.chapter << " " << c.defense;
    }
}

TEST_F(ChapterStandardTest, HitChance) {
    struct Case {
        double hit;
        double free;
        double cap;
        double chance;
    };
    // hit / free is held between 1 - cap% and 1: 5 / 40 = 0.125 rises to 0.3 under cap 70 but
    // stays as it is under cap 100. A free of zero or less gives 1.0, so there is no division by
    // zero.
    const Case cases[] = {
        {0, 0, 70, 1.0},    {5, -3, 70, 1.0},  {20, 40, 70, 0.5}, {5, 40, 70, 0.3},
        {5, 40, 50, 0.5},   {80, 40, 70, 1.0}, {-10, 40, 70, 0.3}, {5, 40, 100, 0.125},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ChapterStandard::hit_chance(c.hit, c.free, c.cap), c.chance, 1e-12)
            << c.hit << " vs " << c.free << " cap " << c.cap;
    }
    ChapterStandard::current = 3;  // the chapter plays no part
    EXPECT_NEAR(ChapterStandard::hit_chance(20, 40, 70), 0.5, 1e-12);
}

TEST_F(ChapterStandardTest, CriticalChanceAndMultiplier) {
    ChapterStandard::current = 1;
    EXPECT_NEAR(ChapterStandard::crit_chance(40, 10), 0.30, 1e-12);
    EXPECT_DOUBLE_EQ(ChapterStandard::crit_chance(10, 10), 0.0);
    EXPECT_DOUBLE_EQ(ChapterStandard::crit_chance(10, 50), 0.0);
    EXPECT_DOUBLE_EQ(ChapterStandard::crit_chance(130, 20), 1.0);
    EXPECT_NEAR(ChapterStandard::crit_multiplier(50, 10), 2.4, 1e-12);
    EXPECT_DOUBLE_EQ(ChapterStandard::crit_multiplier(0, 500), 1.0);

    // (40 - 10) / 100 is halved by the chapter factor 2, so a sure critical now takes a difference
    // of 200 instead of 100.
    ChapterStandard::current = 2;
    EXPECT_NEAR(ChapterStandard::crit_chance(40, 10), 0.15, 1e-12);
    EXPECT_NEAR(ChapterStandard::crit_chance(210, 10), 1.0, 1e-12);
    EXPECT_NEAR(ChapterStandard::crit_chance(190, 10), 0.9, 1e-12);

    // The multiplier is the base plus difference / 100 / factor, here 2.0 + 0.4 / 4 = 2.1; the
    // optional third argument replaces the base 2.0.
    ChapterStandard::current = 3;
    EXPECT_NEAR(ChapterStandard::crit_multiplier(50, 10), 2.1, 1e-12);
    EXPECT_NEAR(ChapterStandard::crit_multiplier(50, 10, 1.5), 1.6, 1e-12);
}

TEST_F(ChapterStandardTest, DebuffLandingChance) {
    struct Case {
        int chapter;
        double base;
        double hit;
        double resis;
        double cap;
        double chance;
    };
    const Case cases[] = {
        {1, 0.5, 10, 0, 70, 0.6},     // raw inside the bounds
        {2, 0.5, 10, 0, 70, 0.55},    // the difference is divided by the chapter factor
        {1, 0.5, 0, 90, 70, 0.3},     // never below the floor
        {1, 0.2, 0, 90, 70, 0.2},     // ... unless the base chance is lower
        {1, 0.5, 90, 0, 70, 0.7},     // the default cap
        {1, 0.5, 90, 0, 85, 0.85},    // a higher cap of the attacker
        {1, 0.9, 0, 0, 70, 0.7},      // a base above the cap is cut to it
        {1, 0.9, 0, 0, 95, 0.9},
    };
    for (const Case& c : cases) {
        ChapterStandard::current = c.chapter;
        EXPECT_NEAR(ChapterStandard::debuff_chance(c.base, c.hit, c.resis, c.cap), c.chance, 1e-12)
            << c.base << " " << c.hit << " " << c.resis << " " << c.cap;
    }
}

}  // namespace

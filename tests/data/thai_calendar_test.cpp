/*
 * Checks the calendar that turns a Unix time into a Thai day, a week and the element in play. Day
 * d takes place d % 6 of cycle d / 6, and the world boss walks the same schedule one place per
 * week, so one set of orders drives both. The plain tests pass days and times in as arguments. The
 * ModeCalendarTest ones move the shared clock first, because the functions they call read the time
 * from it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "data/dungeon_db.hpp"
#include "data/thai_calendar.hpp"
#include "data/tower_db.hpp"
#include "data/world_boss_db.hpp"
#include "data/mode_state.hpp"

using namespace torlune;
using namespace torlune::data;

namespace {

using Order = std::vector<std::string>;

Order order_of(std::int64_t cycle) {
  Order out;
  for (auto e : ThaiCalendar::element_order(cycle, DungeonDB::ELEMENTS)) out.emplace_back(e);
  return out;
}

// An order depends on the cycle number alone, so the same cycle must give the same list. A change
// here would move the element of the days and weeks built on it.
TEST(ThaiCalendarTest, ElementOrdersOfCycles) {
  struct Case {
    std::int64_t cycle;
    Order order;
  };
  const Case cases[] = {
      {0, {"light", "fire", "wind", "water", "dark", "earth"}},
      {1, {"dark", "water", "wind", "fire", "light", "earth"}},
      {3333, {"light", "dark", "fire", "wind", "water", "earth"}},
      {3334, {"light", "fire", "dark", "water", "earth", "wind"}},
      {3336, {"wind", "earth", "fire", "dark", "light", "water"}},
      {3337, {"water", "light", "earth", "fire", "dark", "wind"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cycle);
    EXPECT_EQ(order_of(c.cycle), c.order);
  }
}

TEST(ThaiCalendarTest, DungeonElementOfDays) {
  struct Case {
    int day;
    const char* element;
  };
  // Day d is place d % 6 of cycle d / 6. 20000 = 6 x 3333 + 2, and the third element of cycle 3333
  // is fire. 20021 = 6 x 3336 + 5 and 20022 = 6 x 3337 + 0 are both water, because an order may
  // end with the element the next one starts with.
  const Case cases[] = {
      {0, "light"},      {1, "fire"},        {5, "earth"},       {6, "dark"},   {11, "earth"},
      {19998, "light"},  {20000, "fire"},    {20003, "earth"},   {20004, "light"},
      {20021, "water"},  {20022, "water"},   // the same element across a cycle boundary
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(DungeonDB::element_on(c.day), c.element);
  }
  // Every run of six days starting at 6c shows each element once.
  for (int cycle : {0, 1, 77, 3333, 3334, 3400}) {
    std::set<std::string> seen;
    for (int d = 6 * cycle; d < 6 * cycle + 6; ++d) seen.insert(DungeonDB::element_on(d));
    EXPECT_EQ(seen.size(), 6u) << "cycle " << cycle;
  }
}

TEST(ThaiCalendarTest, WorldBossElementFollowsTheWeek) {
  // Week w begins on day 7w - 3; its element is at place (w - 1) of the schedule.
  for (int week : {1, 2, 6, 7, 2858, 2922}) {
    const int monday = 7 * week - 3;
    SCOPED_TRACE(week);
    // The function takes the Monday's day number, not the week number. Week 2858 begins on day
    // 20003 and takes place 2857 = 6 x 476 + 1, the second element of cycle 476.
    EXPECT_EQ(WorldBossDb::element_of_week(monday), std::string(ThaiCalendar::element_at(week - 1, DungeonDB::ELEMENTS)));
  }
  EXPECT_EQ(WorldBossDb::element_of_week(4), "light");  // week 1: n = 0, cycle 0 starts with light
  EXPECT_EQ(WorldBossDb::element_of_week(11), "fire");
  std::set<std::string> seen;
  // Day 7n + 4 is the Monday of week n + 1, which takes place n. 600 = 6 x 100, so these six weeks
  // fill cycle 100 exactly; a start that is no multiple of six would span two orders and could
  // repeat an element.
  for (int n = 600; n < 606; ++n) seen.insert(WorldBossDb::element_of_week(7 * n + 4));
  EXPECT_EQ(seen.size(), 6u);
}

TEST(ThaiCalendarTest, DayAndWeekNumbers) {
  struct Case {
    double now;
    int day;
    int week;
    int monday;
  };
  // Thai time is 25200 s ahead of UTC, so the day is floor((now + 25200) / 86400) and the week is
  // floor((day + 3) / 7). 1767225600 gives day 20454, then 20457 / 7 = 2922, and the Monday 7 x
  // 2922 - 3 = 20451. Days 0 to 3 fall in week 0, whose Monday is the negative day -3.
  const Case cases[] = {
      {0.0, 0, 0, -3},                  // Thursday 1 January 1970, 07:00 Thai time
      {4 * 86400.0 - 25200, 4, 1, 4},   // Monday 5 January 1970 00:00 starts week 1
      {4 * 86400.0 - 25201, 3, 0, -3},  // a second earlier: still Sunday
      {1767225600.0, 20454, 2922, 20451},  // Thursday 1 January 2026, 07:00 Thai time
      {61200.0 + 0.75, 1, 0, -3},          // just after the first Thai midnight
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    const int day = ThaiCalendar::day_number(c.now);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(ThaiCalendar::week_number(day), c.week);
    EXPECT_EQ(ThaiCalendar::monday_of(day), c.monday);
  }
}

class ModeCalendarTest : public test::ModeStateTest {};

TEST_F(ModeCalendarTest, MidnightTurnsTheDayAndTheDailyCountdown) {
  // 61200 s is 17:00 UTC, midnight in Thailand. With the 25200 s offset the sum is 86400 x 20001,
  // hence day 20001 and not 20000.
  const double midnight = 61200.0 + 86400.0 * 20000;  // Unix time = 61200 mod 86400
  core::set_unix_time_override(midnight);
  EXPECT_EQ(DungeonDB::day_number(), 20001);
  EXPECT_EQ(TowerDb::day_number(), 20001);
  EXPECT_EQ(DungeonDB::seconds_to_reset(), 86400);  // never 0

  core::set_unix_time_override(midnight - 0.5);  // half a second before: the old day, 1 s left
  EXPECT_EQ(DungeonDB::day_number(), 20000);
  EXPECT_EQ(DungeonDB::seconds_to_reset(), 1);

  core::set_unix_time_override(midnight + 3600 * 13 + 0.9);
  // 39599.1 s are left and 39600 are expected: a part of a second counts as a whole one.
  EXPECT_EQ(DungeonDB::seconds_to_reset(), 86400 - 3600 * 13);
}

TEST_F(ModeCalendarTest, SundayNightAndMondayMorning) {
  const int monday = 20003;  // 20003 = 7 x 2858 - 3
  set_thai_time(monday - 1, 23 * 3600 + 59 * 60);  // Sunday 23:59
  EXPECT_EQ(TowerDb::week_number(TowerDb::day_number()), 2857);
  EXPECT_EQ(WorldBossDb::week_start_day(), monday - 7);
  EXPECT_EQ(TowerDb::seconds_to_reset(), 60);
  EXPECT_EQ(WorldBossDb::seconds_to_reset(), 60);
  // Read before the clock moves on, since week_start_day() follows the clock and would give the
  // new week's element afterwards.
  const std::string old_element = WorldBossDb::element_of_week(WorldBossDb::week_start_day());

  set_thai_time(monday);  // Monday 00:00: a new week, both countdowns at 7 days
  EXPECT_EQ(TowerDb::week_number(TowerDb::day_number()), 2858);
  EXPECT_EQ(WorldBossDb::week_start_day(), monday);
  EXPECT_EQ(TowerDb::seconds_to_reset(), 7 * 86400);
  EXPECT_EQ(WorldBossDb::seconds_to_reset(), 7 * 86400);
  EXPECT_EQ(WorldBossDb::element_of_week(WorldBossDb::week_start_day()),
            std::string(ThaiCalendar::element_at(2857, DungeonDB::ELEMENTS)));
  EXPECT_EQ(old_element, std::string(ThaiCalendar::element_at(2856, DungeonDB::ELEMENTS)));
}

}  // namespace

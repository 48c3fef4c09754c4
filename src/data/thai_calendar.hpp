#pragma once
// Thai time (UTC+7) for the rotating modes: day and week numbers, the countdowns to the daily and
// weekly resets, and the element schedule that orders the six elements anew in every cycle by
// the MD5 digests of "<cycle><element>".
//
// Day 0 is Thursday 1 January 1970 on Thai time; weeks begin on Monday, so day 4 (Monday
// 5 January 1970) starts week 1. The dungeon, the tower and the world boss expose these under
// their own names; all take `now` in Unix seconds (with its fraction).
#include <array>
#include <cstdint>
#include <string_view>

namespace torlune::data {

class ThaiCalendar {
 public:
  static constexpr std::int64_t THAI_OFFSET = 25200;  // UTC+7
  static constexpr std::int64_t SECONDS_PER_DAY = 86400;
  static constexpr int ELEMENT_COUNT = 6;

  // floor((now + 25200) / 86400).
  static int day_number(double now);
  // floor((day + 3) / 7).
  static int week_number(int day);
  // Day number of the Monday of the week that holds `day`.
  static int monday_of(int day);
  // Seconds until the next Thai midnight, 1..86400 (86400 right after midnight).
  static std::int64_t seconds_to_midnight(double now);
  // Seconds until the next Monday 00:00 Thai time, 1..604800.
  static std::int64_t seconds_to_monday(double now);

  // The six keys of `keys` sorted by the MD5 digest (32 lower-case hex digits, compared as text)
  // of the cycle number in decimal followed by the key.
  static std::array<std::string_view, ELEMENT_COUNT> element_order(
      std::int64_t cycle, const std::array<std::string_view, ELEMENT_COUNT>& keys);
  // The element at position n mod 6 of the order of cycle floor(n / 6).
  static std::string_view element_at(std::int64_t n, const std::array<std::string_view, ELEMENT_COUNT>& keys);

 private:
  static std::int64_t _whole(double now);
};

}  // namespace torlune::data

/*
 * Turns Unix seconds into Thai days, weeks and countdowns, and derives each cycle's element order
 * from digests. Times lose their fraction in _whole, gain the Thai offset and are divided by the
 * flooring helpers, so moments before 1970 also land in the right day. No state is kept, so equal
 * inputs give equal results.
 */
#include "data/thai_calendar.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/crypto.hpp"

namespace torlune::data {
namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division truncates toward zero, so an inexact negative quotient is lowered by one: -1 / 7
  // gives 0, then -1.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

}  // namespace

std::int64_t ThaiCalendar::_whole(double now) {
  // Converting NaN or infinity to an integer is undefined, so both count as 0.
  if (!std::isfinite(now)) return 0;
  return static_cast<std::int64_t>(std::floor(now));
}

int ThaiCalendar::day_number(double now) {
  return static_cast<int>(floor_div(_whole(now) + THAI_OFFSET, SECONDS_PER_DAY));
}

int ThaiCalendar::week_number(int day) { return static_cast<int>(floor_div(std::int64_t{day} + 3, 7)); }

int ThaiCalendar::monday_of(int day) { return day - static_cast<int>(floor_mod(std::int64_t{day} + 3, 7)); }

std::int64_t ThaiCalendar::seconds_to_midnight(double now) {
  return SECONDS_PER_DAY - floor_mod(_whole(now) + THAI_OFFSET, SECONDS_PER_DAY);
}

std::int64_t ThaiCalendar::seconds_to_monday(double now) {
  // Week w starts on day 7w - 3, so from day 4 (week 1) the next Monday is 7 * 2 - 3 = 11.
  const std::int64_t next_monday = std::int64_t{7} * (week_number(day_number(now)) + 1) - 3;
  return next_monday * SECONDS_PER_DAY - (_whole(now) + THAI_OFFSET);
}

std::array<std::string_view, ThaiCalendar::ELEMENT_COUNT> ThaiCalendar::element_order(
    std::int64_t cycle, const std::array<std::string_view, ELEMENT_COUNT>& keys) {
  // The digest text carries no sign; cycles are never negative for real dates.
  const std::string prefix = std::to_string(cycle < 0 ? -cycle : cycle);
  std::array<std::pair<std::string, std::string_view>, ELEMENT_COUNT> keyed;
  for (int i = 0; i < ELEMENT_COUNT; ++i) {
    keyed[i] = {platform::Crypto::md5_hex(prefix + std::string(keys[i])), keys[i]};
  }
  std::sort(keyed.begin(), keyed.end());
  std::array<std::string_view, ELEMENT_COUNT> out;
  // The views still point at the caller's key text, which must outlive the result.
  for (int i = 0; i < ELEMENT_COUNT; ++i) out[i] = keyed[i].second;
  return out;
}

std::string_view ThaiCalendar::element_at(std::int64_t n, const std::array<std::string_view, ELEMENT_COUNT>& keys) {
  return element_order(floor_div(n, ELEMENT_COUNT), keys)[floor_mod(n, ELEMENT_COUNT)];
}

}  // namespace torlune::data

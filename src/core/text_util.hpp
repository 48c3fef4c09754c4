#pragma once
// Small text helpers: UTF-8 code points, trimming, number formatting, rounding.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torlune::core {

// Number of Unicode code points (not bytes). Invalid bytes count as one each.
size_t utf8_length(std::string_view s);
// The first `count` code points.
std::string utf8_left(std::string_view s, size_t count);
// Code points [from, from+count).
std::string utf8_substr(std::string_view s, size_t from, size_t count = SIZE_MAX);
std::vector<char32_t> utf8_decode(std::string_view s);
std::string utf8_encode(const std::vector<char32_t>& cps);
void utf8_append(std::string& out, char32_t cp);

std::string trim(std::string_view s);  // ASCII and Unicode spaces at both ends
std::string to_lower_ascii(std::string_view s);
bool contains(std::string_view hay, std::string_view needle);
std::vector<std::string> split(std::string_view s, char sep);
// An id read as words: each underscore a space, each word's first ASCII letter upper case
// ("sea_witch" gives "Sea Witch").
std::string title_case(std::string_view id);

// Round to nearest, halves away from zero: exactly std::round (the sign of zero kept; NaN,
// infinities and values of 2^52 and more, which are whole already, come back as they are), but
// inline, where std::round is a library call on baseline x86-64.
inline double round_away(double v) {
  const double a = std::fabs(v);
  if (!(a < 4503599627370496.0)) return v;  // 2^52: no fraction left (also NaN and infinities)
  double whole = static_cast<double>(static_cast<std::int64_t>(a));
  if (a - whole >= 0.5) whole += 1.0;  // the fraction is exact below 2^52
  return std::copysign(whole, v);
}
// The same as a whole number, for values that fit one.
inline std::int64_t round_half_away(double v) {
  const auto whole = static_cast<std::int64_t>(v);  // toward zero
  const double frac = v - static_cast<double>(whole);  // exact: no fraction is left from 2^52 on
  return whole + (frac >= 0.5) - (frac <= -0.5);
}

// "12,345" style grouping.
std::string group_thousands(std::int64_t v);

}  // namespace torlune::core

/*
 * Matches errors against key tables, fills text patterns and reads whole numbers from JSON values.
 * table_text builds on first_match, say on fill, and whole_field on whole_number. Table keys must
 * be lower case, because only the searched text is lowered.
 */
#include "backend/line_text.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "backend/backend.hpp"
#include "core/text_util.hpp"
#include "services/lang.hpp"

namespace torlune::backend::line_text {
namespace {

// The bounds are tested before the cast, since casting a double outside the 64-bit range is
// undefined. 1e300 gives the largest value, -7.9 gives -7 and NaN gives 0.
std::int64_t cut(double v) {
  if (std::isnan(v)) return 0;
  constexpr double hi = 9.2e18;
  if (v >= hi) return std::numeric_limits<std::int64_t>::max();
  if (v <= -hi) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(v));
}

}  // namespace

const KeyText* first_match(std::string_view raw, std::span<const KeyText> table) {
  const std::string lower = core::to_lower_ascii(raw);
  for (const KeyText& row : table) {
    if (core::contains(lower, row.key)) return &row;
  }
  return nullptr;
}

std::string table_text(std::string_view raw, std::span<const KeyText> table, std::string fallback) {
  if (const KeyText* row = first_match(raw, table)) return services::Lang::t(row->en, row->th);
  return fallback;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Once the values run out, further marks stay as written: "%d of %d" filled with "3" gives "3
    // of %d". Surplus values are ignored.
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'd' || pattern[i + 1] == 's') &&
        next != values.end()) {
      out += *next++;
      ++i;
      continue;
    }
    out += pattern[i];
  }
  return out;
}

// Both patterns must take the values in the same order, as they are filled by position.
std::string say(std::string_view en, std::string_view th, std::initializer_list<std::string> values) {
  return fill(services::Lang::t(en, th), values);
}

std::optional<std::int64_t> parse_whole(const json& value) {
  if (value.is_number()) return Backend::_num(value);
  if (!value.is_string()) return std::nullopt;
  // Only a text that is a number all through counts ("12", " 7.5 "); words and "12abc" do not.
  const std::string s = core::trim(value.get<std::string>());
  char* end = nullptr;
  const double v = s.empty() ? 0.0 : std::strtod(s.c_str(), &end);
  // An empty text is tested first because `end` is still null then. "12abc" stops at the "a" and
  // is refused, and isfinite refuses "nan", "inf" and overflowing numbers.
  if (s.empty() || end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return cut(v);
}

std::int64_t whole_number(const json& value) { return Backend::_num(value); }

std::int64_t whole_field(const json& record, std::string_view key) {
  if (!record.is_object()) return 0;
  auto it = record.find(key);
  return it == record.end() ? 0 : whole_number(*it);
}

}  // namespace torlune::backend::line_text

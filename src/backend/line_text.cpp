#include "backend/line_text.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/text_util.hpp"
#include "services/lang.hpp"

namespace torlune::backend::line_text {
namespace {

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

std::string first_key(std::string_view raw, std::initializer_list<const char*> keys) {
  const std::string lower = core::to_lower_ascii(raw);
  for (const char* k : keys) {
    if (core::contains(lower, k)) return k;
  }
  return lower;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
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

std::string say(std::string_view en, std::string_view th, std::initializer_list<std::string> values) {
  return fill(services::Lang::t(en, th), values);
}

std::optional<std::int64_t> parse_whole(const json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(u);
    }
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) return cut(value.get<double>());
  if (value.is_string()) {
    const std::string s = core::trim(value.get<std::string>());
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;  // words, "12abc", "inf"
    return cut(v);
  }
  return std::nullopt;
}

std::int64_t whole_number(const json& value) { return parse_whole(value).value_or(0); }

std::int64_t whole_field(const json& record, std::string_view key) {
  if (!record.is_object()) return 0;
  auto it = record.find(key);
  return it == record.end() ? 0 : whole_number(*it);
}

}  // namespace torlune::backend::line_text

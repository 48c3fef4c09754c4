/*
 * Turns loosely typed JSON into plain C++ values, falling back to a default where a value is
 * absent or does not convert. The keyed readers look up a field and pass it to the matching `to_`
 * function, so both follow the same rules. Containers are returned by reference, either into the
 * document or to a shared static empty value. Parsing starts with a scan of the nesting depth and
 * reports refused text as a discarded value, not as an exception.
 */
#include "core/json.hpp"

#include <cmath>
#include <cstdlib>

namespace torlune::core {
namespace {
const json& empty_array() {
  static const json a = json::array();
  return a;
}
const json& empty_object() {
  static const json o = json::object();
  return o;
}
// The pointer leads into `obj` and lasts only as long as that field does. A field holding null is
// found, unlike an absent one.
const json* field(const json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  return &*it;
}
// Blanks around the number are accepted, other text is not: " 12 " gives 12, "12px" fails. "nan",
// "inf" and an overflowing "1e999" fail too, and `out` is then left as it was.
bool parse_number(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* begin = s.c_str();
  char* end = nullptr;
  double d = std::strtod(begin, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == begin || (end && *end != '\0')) return false;
  if (!std::isfinite(d)) return false;
  out = d;
  return true;
}
}  // namespace

double to_num(const json& v, double def) {
  if (v.is_number()) {
    double d = v.get<double>();
    return std::isfinite(d) ? d : def;
  }
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  if (v.is_string()) {
    double d = 0;
    if (parse_number(v.get_ref<const std::string&>(), d)) return d;
  }
  return def;
}

std::int64_t to_int(const json& v, std::int64_t def) {
  // Unsigned first: is_number_integer() holds for unsigned numbers too, whose top half would wrap.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  // NaN can stand for "no number" because to_num otherwise returns only finite values here.
  double d = to_num(v, std::nan(""));
  if (std::isnan(d)) return def;
  // These bounds lie just inside the 64-bit range, about 9.223e18, so the cast below cannot
  // overflow. Halves round away from zero: "2.5" gives 3 and -2.5 gives -3.
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(std::round(d));
}

std::string to_text(const json& v, std::string_view def) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
  if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Whole floats lose their fraction mark, so 3.0 reads "3"; below 1e15 a double holds them
    // exactly. Others, such as 2.5, are written as JSON.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
      return std::to_string(static_cast<std::int64_t>(d));
    }
    return v.dump();
  }
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return std::string(def);
}

bool to_flag(const json& v, bool def) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0.0;
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // The match is exact, so "TRUE" and "yes" give `def`, while an empty string is false.
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0" || s.empty()) return false;
  }
  return def;
}

double num(const json& obj, std::string_view key, double def) {
  const json* f = field(obj, key);
  return f ? to_num(*f, def) : def;
}

std::int64_t integer(const json& obj, std::string_view key, std::int64_t def) {
  const json* f = field(obj, key);
  return f ? to_int(*f, def) : def;
}

std::string text(const json& obj, std::string_view key, std::string_view def) {
  const json* f = field(obj, key);
  return f ? to_text(*f, def) : std::string(def);
}

bool text_is(const json& obj, std::string_view key, std::string_view value) {
  const json* f = field(obj, key);
  // An absent field equals the empty text.
  if (f == nullptr) return value.empty();
  if (f->is_string()) return f->get_ref<const std::string&>() == value;
  return to_text(*f) == value;
}

bool flag(const json& obj, std::string_view key, bool def) {
  const json* f = field(obj, key);
  return f ? to_flag(*f, def) : def;
}

// The result may point into `obj`, so `obj` must outlive it. A field of another type reads as an
// empty array.
const json& array(const json& obj, std::string_view key) {
  const json* f = field(obj, key);
  return (f && f->is_array()) ? *f : empty_array();
}

const json& object(const json& obj, std::string_view key) {
  const json* f = field(obj, key);
  return (f && f->is_object()) ? *f : empty_object();
}

const json& any(const json& obj, std::string_view key) {
  // An absent field and one holding null look the same to the caller; has() tells them apart.
  static const json none;
  const json* f = field(obj, key);
  return f ? *f : none;
}

bool has(const json& obj, std::string_view key) { return field(obj, key) != nullptr; }

namespace {
// Whether brackets outside strings open deeper than `limit` anywhere in the text. Unbalanced text
// is left to the parser to refuse.
bool nests_deeper_than(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      // An escape covers one character: after `\\` the next quote ends the string, after `\"` the
      // string goes on.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') --depth;
  }
  return false;
}
}  // namespace

json parse_json(std::string_view text, int max_depth) {
  if (nests_deeper_than(text, max_depth)) return json(json::value_t::discarded);
  return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

std::string dump_json(const json& v, int indent) {
  // Invalid UTF-8 in a string is written as the replacement character, where the library's default
  // handler would throw.
  return v.dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace torlune::core

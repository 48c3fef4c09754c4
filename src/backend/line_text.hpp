#pragma once
// Small text helpers of the backend's wrappers: key tables matched against an error text,
// "%d"/"%s" patterns filled in order, and whole numbers read out of answer values.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace torlune::backend::line_text {

// One row of an error table: the key searched for in the lower-cased error, and the player text.
struct KeyText {
  const char* key;
  const char* en;
  const char* th;
};

// The first row whose key the lower-cased `raw` contains, in table order; null when none.
const KeyText* first_match(std::string_view raw, std::span<const KeyText> table);
// The row's text in the player's language, or `fallback` when no row matches.
std::string table_text(std::string_view raw, std::span<const KeyText> table, std::string fallback);

// Replaces each "%d" or "%s" of `pattern`, left to right, with the next value.
std::string fill(std::string_view pattern, std::initializer_list<std::string> values);
// Picks the English or Thai pattern by the player's language, then fills it.
std::string say(std::string_view en, std::string_view th, std::initializer_list<std::string> values);

// A whole number out of an answer value, as `Backend::_num` reads it.
std::int64_t whole_number(const json& value);
// A number cut toward zero, or a text that is a number all through read the same way; nothing for
// anything else (null, bool, list, map, words, "12abc").
std::optional<std::int64_t> parse_whole(const json& value);
// The same for a field of a record; a missing field is 0.
std::int64_t whole_field(const json& record, std::string_view key);

}  // namespace torlune::backend::line_text

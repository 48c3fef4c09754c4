#pragma once
// JSON values and the read helpers every record goes through.
// Records are string-keyed maps read with defaults: a missing key, a null or a value of the
// wrong kind gives the default; numbers written as text ("12", "3.5") are read as numbers;
// booleans read as 1/0 where a number is asked for.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace torlune {
// Objects keep their keys in the order they were read or added: a list drawn from an answer's
// object comes out in the answer's order, and a user file is written back as it was read.
// Comparing two objects with == therefore compares their order too.
using json = nlohmann::ordered_json;
}

namespace torlune::core {

// Coercions of one value.
double to_num(const json& v, double def = 0.0);
std::int64_t to_int(const json& v, std::int64_t def = 0);  // rounds halves away from zero
std::string to_text(const json& v, std::string_view def = {});  // numbers and bools are written out
bool to_flag(const json& v, bool def = false);  // numbers != 0, "true"/"1"

// Field reads of an object; anything but an object reads as the default.
double num(const json& obj, std::string_view key, double def = 0.0);
std::int64_t integer(const json& obj, std::string_view key, std::int64_t def = 0);
std::string text(const json& obj, std::string_view key, std::string_view def = {});
bool flag(const json& obj, std::string_view key, bool def = false);
// text(obj, key) == value, without building the text when the field holds a string.
bool text_is(const json& obj, std::string_view key, std::string_view value);
// The array / object under the key, or an empty one.
const json& array(const json& obj, std::string_view key);
const json& object(const json& obj, std::string_view key);
// The value under the key, of whatever kind, or null (also when `obj` is no object).
const json& any(const json& obj, std::string_view key);
bool has(const json& obj, std::string_view key);

// Arrays and objects nested deeper than this are refused: copying, dumping and comparing a value
// recurse once per level, so a few thousand levels of `[[[...]]]` would overflow the stack.
inline constexpr int JSON_MAX_DEPTH = 64;

// Parses text; on a syntax error, or nesting deeper than `max_depth`, answers `discarded` (check
// with is_discarded()), never throws.
json parse_json(std::string_view text, int max_depth = JSON_MAX_DEPTH);
// Compact dump that never throws (invalid UTF-8 is replaced).
std::string dump_json(const json& v, int indent = -1);

}  // namespace torlune::core

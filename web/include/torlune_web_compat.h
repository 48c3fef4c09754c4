// Included first in every unit of the web build: evens out the few places where emscripten's C
// and C++ libraries differ from the native ones the game is written against.
#pragma once
#ifdef __cplusplus
// emscripten's <limits.h> defines PAGE_SIZE, a name the game uses for its own constants.
#include <climits>
#undef PAGE_SIZE
#include <bit>
#include <cstring>
#include <type_traits>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Its <charconv> parses integers only; floating-point text goes through strtod (always the "C"
// locale here) with from_chars' own rules: no leading space or "+", and no hexadecimal.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
namespace torlune_web {
template <class F>
std::from_chars_result from_chars_floating(const char* first, const char* last, F& value) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits == ' ' || *digits == '+' || (*digits >= '\t' && *digits <= '\r')) {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  const std::size_t lead = static_cast<std::size_t>(digits - first);
  if (text.size() > lead + 1 && text[lead] == '0' && (text[lead + 1] == 'x' || text[lead + 1] == 'X')) {
    text.resize(lead + 1);  // "0x1p3" reads as the number 0 followed by other text
  }
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = static_cast<F>(d);
  return {stop, std::errc()};
}
}  // namespace torlune_web
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return torlune_web::from_chars_floating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return torlune_web::from_chars_floating(first, last, value);
}
}  // namespace std
#endif

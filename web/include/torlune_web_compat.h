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
#endif

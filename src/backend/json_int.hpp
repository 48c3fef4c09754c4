#pragma once
// A whole-number field read into an int: the 64-bit read, bounded to the int range so that an
// amount far beyond any real one stays the largest int rather than wrapping to a negative one.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/json.hpp"

namespace torlune::backend {

inline int int_of(const json& obj, std::string_view key, int def) {
  return static_cast<int>(std::clamp<std::int64_t>(core::integer(obj, key, def), INT32_MIN, INT32_MAX));
}

}  // namespace torlune::backend

#pragma once
// The short keys of the economy wrappers: the first key of a table that a lower-cased error holds.
#include <initializer_list>
#include <string>
#include <string_view>

namespace torlune::backend {

class ErrorKeys {
 public:
  // The first of `keys` (in the given order) contained in the lower-cased error, else the whole
  // lower-cased error.
  static std::string pick(std::string_view error, std::initializer_list<const char*> keys);
};

}  // namespace torlune::backend

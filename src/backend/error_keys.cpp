/*
 * Reduces a server error to a short key by substring search; key order decides between several
 * hits.
 */
#include "backend/error_keys.hpp"

#include "core/text_util.hpp"

namespace torlune::backend {

std::string ErrorKeys::pick(std::string_view error, std::initializer_list<const char*> keys) {
  std::string lower = core::to_lower_ascii(error);
  for (const char* k : keys) {
    if (core::contains(lower, k)) return k;
  }
  return lower;
}

}  // namespace torlune::backend

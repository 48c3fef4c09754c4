/*
 * Checks names and values alike, stopping at the first bad pair.
 */
#include "platform/http_request.hpp"

namespace torlune::platform {

std::optional<std::string> invalid_header_line(const HttpHeaders& headers) {
  // The explicit length 3 keeps the NUL in the search set; without it the string would end before
  // that character.
  const auto bad = [](const std::string& t) { return t.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; };
  for (const auto& [k, v] : headers) {
    if (k.empty() || bad(k) || bad(v) || k.find(':') != std::string::npos) return k;
  }
  return std::nullopt;
}

}  // namespace torlune::platform

#include "platform/browser.hpp"

#include <strings.h>

#include <algorithm>

namespace torlune::platform {

bool Browser::is_web_address(const std::string& url) {
  const bool http = url.size() > 7 && ::strncasecmp(url.c_str(), "http://", 7) == 0;
  const bool https = url.size() > 8 && ::strncasecmp(url.c_str(), "https://", 8) == 0;
  if (!http && !https) return false;
  return std::none_of(url.begin(), url.end(), [](char ch) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the test
    // below would refuse them as control characters.
    const auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7f;
  });
}

}  // namespace torlune::platform

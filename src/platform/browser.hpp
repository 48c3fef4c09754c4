#pragma once
// Opening a web address in the player's browser.
#include <string>

namespace torlune::platform {

class Browser {
 public:
  virtual ~Browser() = default;
  // False when the address is refused or nothing could be started.
  virtual bool open_url(const std::string& url) = 0;

  // Only http:// and https:// addresses without spaces or control characters are ever opened.
  static bool is_web_address(const std::string& url);
};

}  // namespace torlune::platform

#pragma once
// The web page that hosts a web build. Native builds have none: `present` is false and `eval`
// answers nothing.
#include <optional>
#include <string>

namespace torlune::platform {

class Page {
 public:
  static bool present();
  // Runs `script` in the page and answers String(value); nullopt without a page or when it throws.
  static std::optional<std::string> eval(const std::string& script);
};

}  // namespace torlune::platform

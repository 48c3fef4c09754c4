#pragma once
// Reading and writing the system clipboard's text.
#include <string>

namespace torlune::platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string text() const = 0;
  virtual void set_text(const std::string& text) = 0;
};

}  // namespace torlune::platform

#pragma once
// The system clipboard through SDL while SDL's video is running; otherwise (headless runs, tests,
// no display) a clipboard in memory for the run.
#include <string>

#include "platform/clipboard.hpp"

namespace torlune::platform {

class SdlClipboard final : public Clipboard {
 public:
  std::string text() const override;
  void set_text(const std::string& text) override;
  // True when the system clipboard is used.
  static bool system_available();

 private:
  std::string _memory;
};

}  // namespace torlune::platform

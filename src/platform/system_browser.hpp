#pragma once
// Opens addresses with the desktop's opener (xdg-open), started directly with posix_spawnp: the
// address is one argument and never passes through a shell.
#include <string>
#include <vector>
#include <sys/types.h>

#include "platform/browser.hpp"

namespace torlune::platform {

class SystemBrowser final : public Browser {
 public:
  explicit SystemBrowser(std::string program = "xdg-open");
  ~SystemBrowser() override;

  bool open_url(const std::string& url) override;
  // Collects finished openers; with `wait` blocks until all have ended (tests).
  void reap(bool wait = false);

 private:
  std::string _program;
  std::vector<pid_t> _children;
};

}  // namespace torlune::platform

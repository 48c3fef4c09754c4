/*
 * Starts an opener program for a web address and keeps its process id until the child has been
 * collected. Each open_url() first sweeps up children that have ended, without blocking, so they
 * do not pile up as zombies.
 */
#include "platform/system_browser.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace torlune::platform {

SystemBrowser::SystemBrowser(std::string program) : _program(std::move(program)) {}

SystemBrowser::~SystemBrowser() { reap(false); }

bool SystemBrowser::open_url(const std::string& url) {
  reap(false);
  if (!is_web_address(url)) return false;
  std::string prog = _program;
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Success means only that the program started; its exit status is not looked at.
  if (::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  _children.push_back(pid);
  return true;
}

void SystemBrowser::reap(bool wait) {
  for (auto it = _children.begin(); it != _children.end();) {
    int status = 0;
    const pid_t r = ::waitpid(*it, &status, wait ? 0 : WNOHANG);
    // Zero comes only with WNOHANG and means the child is still running.
    if (r == 0) {
      ++it;
    } else {
      it = _children.erase(it);  // ended (or not ours any more)
    }
  }
}

}  // namespace torlune::platform

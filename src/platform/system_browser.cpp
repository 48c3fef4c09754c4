#include "platform/system_browser.hpp"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace torlune::platform {

bool Browser::is_web_address(const std::string& url) {
  const bool http = url.size() > 7 && ::strncasecmp(url.c_str(), "http://", 7) == 0;
  const bool https = url.size() > 8 && ::strncasecmp(url.c_str(), "https://", 8) == 0;
  if (!http && !https) return false;
  return std::none_of(url.begin(), url.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7f;
  });
}

SystemBrowser::SystemBrowser(std::string program) : _program(std::move(program)) {}

SystemBrowser::~SystemBrowser() { reap(false); }

bool SystemBrowser::open_url(const std::string& url) {
  reap(false);
  if (!is_web_address(url)) return false;
  std::string prog = _program;
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  _children.push_back(pid);
  return true;
}

void SystemBrowser::reap(bool wait) {
  for (auto it = _children.begin(); it != _children.end();) {
    int status = 0;
    const pid_t r = ::waitpid(*it, &status, wait ? 0 : WNOHANG);
    if (r == 0) {
      ++it;
    } else {
      it = _children.erase(it);  // ended (or not ours any more)
    }
  }
}

}  // namespace torlune::platform

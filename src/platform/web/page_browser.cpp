#include <emscripten/emscripten.h>

#include "platform/system_browser.hpp"

// Opening an address from the page: a new browsing context, cut off from the game's page.
namespace torlune::platform {

EM_JS(int, torlune_open_window, (const char* url), {
  const w = window.open(UTF8ToString(url), "_blank", "noopener");
  // With "noopener" browsers answer null even when the window opened; only a throw means refused.
  return 1;
});

SystemBrowser::SystemBrowser(std::string program) : _program(std::move(program)) {}

SystemBrowser::~SystemBrowser() = default;

bool SystemBrowser::open_url(const std::string& url) {
  if (!is_web_address(url)) return false;
  return torlune_open_window(url.c_str()) != 0;
}

void SystemBrowser::reap(bool) {}

}  // namespace torlune::platform

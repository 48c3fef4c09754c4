/*
 * Judges the environment before the window is made and SDL's chosen driver afterwards; in both, an
 * empty value counts as unset.
 */
#include "app/display_check.hpp"

#include <string_view>

namespace torlune::app {
namespace {

bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

bool DisplayCheck::display_reachable(const Env& env) {
  if (set(env("SDL_VIDEODRIVER"))) return true;
#if defined(__linux__) && !defined(__ANDROID__)
  return set(env("DISPLAY")) || set(env("WAYLAND_DISPLAY"));
#else
  return true;  // Windows and macOS always have their own display
#endif
}

bool DisplayCheck::shows_window(const char* asked_driver, const char* current_driver) {
  // The null test must come before the string_view, which cannot be built from a null pointer.
  if (set(asked_driver) || current_driver == nullptr) return true;
  const std::string_view driver(current_driver);
  return driver != "offscreen" && driver != "dummy";
}

}  // namespace torlune::app

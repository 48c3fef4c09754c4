#pragma once
// Whether a windowed run can show its window. Without a display SDL quietly falls back to
// drawing offscreen, and the game would run invisibly at full speed; unless that driver was asked
// for, the run stops with one line that points at --headless.
#include <functional>

namespace torlune::app {

class DisplayCheck {
 public:
  static constexpr const char* NO_DISPLAY_LINE =
      "no display found: start with --headless to run without a window (or choose a video driver with "
      "SDL_VIDEODRIVER)";

  // Reads an environment variable (null when unset).
  using Env = std::function<const char*(const char*)>;

  // Before the window is made: false on a desktop system that names no display (X11's DISPLAY,
  // WAYLAND_DISPLAY) when no video driver was asked for.
  static bool display_reachable(const Env& env);
  // After it is made: false when SDL ended on a driver that shows nothing ("offscreen", "dummy")
  // without being asked for one.
  static bool shows_window(const char* asked_driver, const char* current_driver);
};

}  // namespace torlune::app

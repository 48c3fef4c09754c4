#pragma once
// Moments of the application as a whole that services listen to. The window loop emits them
// (SDL's focus-gained, the app returning from the background, the window changing size).
#include "engine/signal.hpp"

namespace torlune::services {

struct AppEvents {
  static inline engine::Signal<> focus_gained;
  static inline engine::Signal<> resumed;
  static inline engine::Signal<> window_resized;
};

}  // namespace torlune::services

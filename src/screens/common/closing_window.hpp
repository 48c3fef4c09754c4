#pragma once
// ClosingWindow: a window a screen hosts that says when the player closed it (its close button),
// as apart from being freed by its host (the lobby's Escape removes a window without this). The
// host reaches it through a cast of the window it was handed, without knowing the window's type.
#include "engine/signal.hpp"

namespace torlune::screens {

class ClosingWindow {
 public:
  virtual ~ClosingWindow() = default;
  engine::Signal<> closed;
};

}  // namespace torlune::screens

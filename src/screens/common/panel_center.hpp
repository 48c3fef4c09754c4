#pragma once
// Keeps a window's panel at a fixed size in the middle of its layer, whatever the window size.
#include "ui/control.hpp"

namespace torlune::screens {

// All four anchors at the centre, offsets of minus and plus half the size.
void center_panel(ui::Control* panel, float width, float height);

}  // namespace torlune::screens

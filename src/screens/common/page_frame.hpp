#pragma once
// The window frame of a full page and the title plate that sits over its top edge, with the
// page's title on the plate: the same on every page that fills the screen with one window.
#include <string>

#include "engine/math.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

// Adds to `page`, in this order, the frame panel around `window`, the title plate (`plate_width`
// wide, centred over the window; its drawn stand-in trimmed in `trim`) and the title label on it.
// Returns the label; the caller fits it when the title may run long.
ui::Label* add_page_frame(ui::Control* page, engine::Rect2 window, float plate_width, engine::Color trim,
                          std::string title);

}  // namespace torlune::screens

#pragma once
// The window frame of a full page and the title plate that sits over its top edge, with the
// page's title on the plate: the same on every page that fills the screen with one window; and
// what those pages do alike: swap their content layer on a rebuild and show a fading toast.
#include <string>

#include "engine/math.hpp"
#include "engine/tween.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

// Adds to `page`, in this order, the frame panel around `window`, the title plate (`plate_width`
// wide, centred over the window; its drawn stand-in trimmed in `trim`) and the title label on it.
// Returns the label; the caller fits it when the title may run long.
ui::Label* add_page_frame(ui::Control* page, engine::Rect2 window, float plate_width, engine::Color trim,
                          std::string title);

// Swaps the page's content layer `old` (a child of `page`) for a new, empty full-rect one in its place in the drawing
// order and returns it. The old layer is hidden and renamed at once and freed at the end of the
// frame, so nothing of the old build is found, pressed or drawn after the call.
ui::Control* fresh_content(ui::Control* page, ui::Control* old);

// Shows `text` on the page's `toast` at full opacity, holds it `hold` seconds and fades it out
// over `fade`; a new text replaces the old one and starts its own timing (`tween` keeps it).
void show_toast(ui::Control* page, ui::Label* toast, const std::string& text, engine::TweenRef& tween, double hold,
                double fade);

}  // namespace torlune::screens

#pragma once
// ScreenFit: keeps a page's layout in a BASE-sized box in the middle of whatever is visible, and
// stretches the page's backdrop and dimming layers (the bleed controls) over the extra margins;
// switches the window between keeping the design shape (bars) and expanding the visible area.
#include <functional>
#include <vector>

#include "render/content_scale.hpp"
#include "ui/control.hpp"

namespace torlune::ui_kit {

class ScreenFit {
 public:
  ScreenFit() = delete;

  static constexpr engine::Vec2 BASE{1152, 648};

  // Centres `root` as a BASE box in its parent and stretches `bleed` to the visible area, now
  // and whenever the visible area changes size while `root` stays in the tree. Call when the
  // page is in the tree, after building its children.
  static void center(ui::Control* root, const std::vector<ui::Control*>& bleed);
  // Margins of a visible area around the BASE box (never negative).
  static engine::Vec2 margins(engine::Vec2 visible);

  // On: the window keeps the design shape (bars); off: the visible area expands.
  static void fixed(bool on);
  // How the window's content mode is set; the app installs it with the window. Without one
  // fixed() does nothing.
  using AspectHook = std::function<void(render::StretchAspect)>;
  static void set_aspect_hook(AspectHook hook);
};

}  // namespace torlune::ui_kit

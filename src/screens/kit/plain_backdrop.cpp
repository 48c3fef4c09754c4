/*
 * Draws a vertical gradient as a stack of flat bands over the whole parent and puts the game's
 * name on it as a child label; it lets the pointer through.
 */
#include "screens/kit/plain_backdrop.hpp"

#include "render/canvas.hpp"
#include "ui/label.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

PlainBackdrop::PlainBackdrop() : Control("Backdrop") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void PlainBackdrop::_ready() {
  auto* name = make_child<ui::Label>("TORLUNE", "GameName");
  name->set_font_role("heading");
  name->set_font_size(64);
  name->set_font_color(ui_kit::UIKit::GOLD);
  name->set_outline(6, ui_kit::UIKit::INK);
  name->set_horizontal_alignment(ui::HAlign::Center);
  name->set_anchor(ui::SIDE_LEFT, 0.03f);
  name->set_anchor(ui::SIDE_RIGHT, 0.45f);
  name->set_anchor(ui::SIDE_TOP, 0.3f);
  // Top and bottom share one anchor, so the label's height comes from the offset below, not from
  // the screen.
  name->set_anchor(ui::SIDE_BOTTOM, 0.3f);
  name->set_offset(ui::SIDE_BOTTOM, 90);
}

void PlainBackdrop::_draw(render::Canvas& canvas) {
  const engine::Vec2 s = size();
  const float band = s.y / BANDS;
  for (int i = 0; i < BANDS; ++i) {
    // Dividing by BANDS - 1 makes the last band exactly BOTTOM; BANDS must stay above 1.
    const float k = float(i) / float(BANDS - 1);
    const engine::Color c{TOP.r + (BOTTOM.r - TOP.r) * k, TOP.g + (BOTTOM.g - TOP.g) * k,
                          TOP.b + (BOTTOM.b - TOP.b) * k, 1};
    // The extra unit overlaps the next band, so fractional heights leave no gaps.
    canvas.draw_rect({{0, band * float(i)}, {s.x, band + 1}}, c);
  }
}

}  // namespace torlune::screens

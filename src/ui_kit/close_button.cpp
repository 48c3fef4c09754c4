/*
 * Draws a round base and a cross whose size and brightness follow an eased hover amount. Signals
 * set the target, and _process asks for a redraw while the easing reports a change.
 */
#include "ui_kit/close_button.hpp"

#include <algorithm>

#include "render/texture_cache.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::ui_kit {

using engine::Color;
using engine::Vec2;

CloseButton::CloseButton(std::string name) : BaseButton(std::move(name)) {
  set_focus_mode(ui::FocusMode::None);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
  set_custom_minimum_size({SIZE, SIZE});
  set_size({SIZE, SIZE});
  mouse_entered.connect(this, [this] { _hover.target = 1; });
  mouse_exited.connect(this, [this] { _hover.target = 0; });
}

void CloseButton::_process(double delta) {
  if (_hover.step(delta)) queue_redraw();
}

void CloseButton::_draw(render::Canvas& canvas) {
  const float h = _hover.amount;
  // At 40 by 40 and full hover the side is 43.2, so the drawing passes the control's bounds while
  // its size stays put.
  const float side = std::min(size().x, size().y) * (1 + 0.08f * h);
  const Vec2 c = size() * 0.5f;
  const Color bright{1 + 0.2f * h, 1 + 0.2f * h, 1 + 0.2f * h, 1};
  if (auto base = render::TextureCache::shared().get(UIKit::ROUND_BASE)) {
    canvas.draw_texture_rect(base, {c.x - side * 0.5f, c.y - side * 0.5f, side, side}, false, bright);
  } else {
    // Stand-in base: a navy disc with a gold ring and a soft shadow.
    canvas.draw_circle(c + Vec2{0, 2}, side * 0.5f, Color{0, 0, 0, 0.35f}, true, -1, true);
    canvas.draw_circle(c, side * 0.5f, Color::hex(0x0C1736) * bright, true, -1, true);
    // At side 40 the ring has radius 18.5 and width 2, covering 17.5 to 19.5, just inside the
    // disc's edge at 20.
    canvas.draw_circle(c, side * 0.5f - 1.5f, UIKit::GOLD * bright, false, 2.0f, true);
  }
  const float arm = 0.17f * side;
  const Vec2 a{c.x - arm, c.y - arm}, b{c.x + arm, c.y + arm};
  const Vec2 d{c.x + arm, c.y - arm}, e{c.x - arm, c.y + arm};
  // Both dark strokes go down before the gold ones, otherwise the second would cut across the
  // first gold arm. Widths 5 and 2.6 leave a 1.2 rim on each side.
  canvas.draw_line(a, b, UIKit::INK, 5.0f, true);
  canvas.draw_line(d, e, UIKit::INK, 5.0f, true);
  canvas.draw_line(a, b, UIKit::GOLD, 2.6f, true);
  canvas.draw_line(d, e, UIKit::GOLD, 2.6f, true);
}

}  // namespace torlune::ui_kit

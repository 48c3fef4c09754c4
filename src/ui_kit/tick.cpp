/*
 * Draws a three-point tick around the control's centre, scaled by its shorter side so that
 * stretching does not distort it; the line widths are fixed and leave a 1.3 px dark rim.
 */
#include "ui_kit/tick.hpp"

#include <algorithm>

#include "ui_kit/ui_kit.hpp"

namespace torlune::ui_kit {

using engine::Vec2;

Tick::Tick(std::string name) : Control(std::move(name)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_custom_minimum_size({30, 30});
}

void Tick::_draw(render::Canvas& canvas) {
  const float h = std::min(size().x, size().y);
  const Vec2 c = size() * 0.5f;
  const Vec2 pts[3] = {c + Vec2{-0.28f * h, 0}, c + Vec2{-0.07f * h, 0.2f * h}, c + Vec2{0.3f * h, -0.22f * h}};
  canvas.draw_polyline(pts, UIKit::INK, 6.0f, true);
  canvas.draw_polyline(pts, UIKit::GOLD, 3.4f, true);
}

}  // namespace torlune::ui_kit

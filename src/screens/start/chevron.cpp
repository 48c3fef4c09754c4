/*
 * Strokes a small arrowhead through three fixed points, chosen by a flag that set_up stores before
 * it asks for a redraw.
 */
#include "screens/start/chevron.hpp"

#include "render/canvas.hpp"

namespace torlune::screens {

Chevron::Chevron() : Control("Chevron") {
  set_custom_minimum_size({12, 8});
  set_size({12, 8});
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void Chevron::set_up(bool up) {
  _up = up;
  queue_redraw();
}

// Up spans y 1 to 6 and down y 2 to 7, so both are equally tall.
std::array<engine::Vec2, 3> Chevron::points(bool up) {
  if (up) return {engine::Vec2{1, 6}, engine::Vec2{6, 1}, engine::Vec2{11, 6}};
  return {engine::Vec2{1, 2}, engine::Vec2{6, 7}, engine::Vec2{11, 2}};
}

void Chevron::_draw(render::Canvas& canvas) {
  const auto p = points(_up);
  canvas.draw_polyline(p, COLOR, WIDTH, true);
}

}  // namespace torlune::screens

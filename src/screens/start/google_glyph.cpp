#include "screens/start/google_glyph.hpp"

#include <numbers>

#include "render/canvas.hpp"

namespace torlune::screens {

GoogleGlyph::GoogleGlyph() : Control("GoogleGlyph") {
  set_custom_minimum_size({24, 24});
  set_size({24, 24});
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void GoogleGlyph::_draw(render::Canvas& canvas) {
  // The ring, in screen angles (0 = right, growing clockwise as y points down).
  constexpr float pi = std::numbers::pi_v<float>;
  const engine::Vec2 c = size() * 0.5f;
  const float stroke = size().x * 0.19f;
  const float r = size().x * 0.5f - stroke * 0.5f - 0.5f;
  auto deg = [&](float d) { return d * pi / 180.0f; };
  canvas.draw_arc(c, r, deg(-40), deg(45), 12, RED, stroke, true);      // top right
  canvas.draw_arc(c, r, deg(-140), deg(-40), 14, RED, stroke, true);    // top
  canvas.draw_arc(c, r, deg(140), deg(220), 12, YELLOW, stroke, true);  // left
  canvas.draw_arc(c, r, deg(45), deg(140), 14, GREEN, stroke, true);    // bottom
  canvas.draw_arc(c, r, deg(0), deg(45), 8, BLUE, stroke, true);        // right, below the bar
  // The bar into the middle.
  canvas.draw_rect({{c.x, c.y - stroke * 0.5f}, {r + stroke * 0.5f, stroke}}, BLUE);
}

}  // namespace torlune::screens

/*
 * Paints a bar whose brightness follows an eased hover amount and whose lamp halo breathes with an
 * accumulated clock. _process advances both values and asks for a redraw; _draw then reads them
 * and changes nothing. Lamp and mark are measured in bar heights, so they keep their shape when
 * the bar gets wider.
 */
#include "screens/start/server_bar.hpp"

#include <cmath>

#include "screens/start/title_art.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;

ServerBar::ServerBar() : Control("ServerBar") { set_mouse_filter(ui::MouseFilter::Ignore); }

// Swings between 0.6 and 1.0 about every 2.9 seconds, which takes the halo's opacity from 0.096 to
// 0.16.
float ServerBar::pulse() const { return float(0.8 + 0.2 * std::sin(2.2 * _time)); }

void ServerBar::_process(double delta) {
  _time += delta;
  _hover.target = hovered ? 1.0f : 0.0f;
  _hover.step(delta);
  queue_redraw();
}

void ServerBar::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  const float w = s.x, h = s.y;
  const float tone = 1.0f + 0.2f * _hover.amount;
  if (auto bar = TitleArt::picture(PICTURE)) {
    canvas.draw_texture_rect(bar, {{0, 0}, s}, false, {tone, tone, tone, 1});
  } else {
    // A dark enamel bar with a gold rim, standing in for the picture.
    TitleArt::draw_stadium(canvas, {{0, 0}, s}, Color(0.62f, 0.5f, 0.28f, 1) * Color(tone, tone, tone, 1));
    TitleArt::draw_stadium(canvas, {{2, 2}, s - Vec2{4, 4}}, Color(0.06f, 0.08f, 0.16f, 0.95f) * Color(tone, tone, tone, 1));
  }
  const Vec2 lamp{0.95f * h, 0.5f * h};
  canvas.draw_circle(lamp, 0.34f * h, light_color.with_alpha(0.16f * pulse()));
  canvas.draw_circle(lamp, 0.2f * h, {0.04f, 0.05f, 0.09f, 1});
  canvas.draw_circle(lamp, 0.16f * h, {light_color.r * 0.75f, light_color.g * 0.75f, light_color.b * 0.75f, 1});
  canvas.draw_circle(lamp + Vec2{-0.04f * h, -0.05f * h}, 0.08f * h, {1, 1, 1, 0.75f});
  const Vec2 mark{w - 0.95f * h, 0.5f * h};
  const float m = 0.2f * h;
  // With h = 40, m is 8: a triangle 16 wide and 8.8 high, pointing down.
  const Vec2 tri[3] = {mark + Vec2{-m, -0.45f * m}, mark + Vec2{m, -0.45f * m}, mark + Vec2{0, 0.65f * m}};
  canvas.draw_colored_polygon(tri, ui_kit::UIKit::GOLD);
}

}  // namespace torlune::screens

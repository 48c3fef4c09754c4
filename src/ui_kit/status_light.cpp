/*
 * Draws a lamp whose halo breathes: _process adds the frame time and asks for a redraw, and _draw
 * takes the halo's alpha from pulse. The dark body, the coloured lamp and the highlight keep a
 * steady strength.
 */
#include "ui_kit/status_light.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::ui_kit {

using engine::Color;
using engine::Vec2;

StatusLight::StatusLight(std::string name) : Control(std::move(name)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_custom_minimum_size({30, 30});
}

float StatusLight::pulse() const { return 0.8f + 0.2f * float(std::sin(2.2 * _time)); }

void StatusLight::_process(double delta) {
  _time += delta;
  queue_redraw();
}

void StatusLight::_draw(render::Canvas& canvas) {
  // The shorter side rules, so a stretched control still holds the whole lamp.
  const float h = std::min(size().x, size().y);
  const Vec2 c = size() * 0.5f;
  canvas.draw_circle(c, h * 0.5f, light_color.with_alpha(light_color.a * 0.16f * pulse()), true, -1, true);
  canvas.draw_circle(c, 0.3f * h, Color::hex(0x0A0F1C), true, -1, true);
  const Color lamp{light_color.r * 0.75f, light_color.g * 0.75f, light_color.b * 0.75f, light_color.a};
  canvas.draw_circle(c, 0.24f * h, lamp, true, -1, true);
  canvas.draw_circle(c + Vec2{-0.06f * h, -0.07f * h}, 0.11f * h, Color{1, 1, 1, 0.75f}, true, -1, true);
}

}  // namespace torlune::ui_kit

/*
 * Draws a breathing glow, climbing motes and star glints, all computed from one running clock. The
 * constructor fixes the glow texture and each mote's random traits once. After that _process only
 * advances the clock and asks for a redraw, and _draw works out positions and brightness afresh.
 */
#include "screens/start/logo_glow.hpp"

#include <cmath>
#include <numbers>

#include "core/clock.hpp"
#include "core/rng.hpp"
#include "screens/start/title_art.hpp"

namespace torlune::screens {

using engine::Vec2;

LogoGlow::LogoGlow() : Control("LogoGlow") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_blend_mode(render::BlendMode::Add);
  _glow = TitleArt::radial("title/logo_glow", 128, 128,
                           {{0.0f, {0.9f, 0.97f, 1.0f, 0.95f}}, {0.35f, {0.5f, 0.75f, 1.0f, 0.38f}},
                            {1.0f, {0.35f, 0.55f, 1.0f, 0.0f}}});
  core::Rng rng{static_cast<std::uint64_t>(core::monotonic_us())};
  for (auto& m : _motes) {
    m.x_offset = float(rng.randf_range(-0.07, 0.07));
    m.speed = float(rng.randf_range(0.1, 0.2));
    m.offset = float(rng.randf());
    m.size = float(rng.randf_range(1.4, 2.6));
    m.sway = float(rng.randf_range(0.3, 1.0));
  }
}

// Stays between 0.24 and 1.0, since the two sines together add or take at most 0.38.
float LogoGlow::breath(double t) { return float(0.62 + 0.28 * std::sin(1.7 * t) + 0.1 * std::sin(3.1 * t + 1.0)); }

void LogoGlow::_process(double delta) {
  _time += delta;
  queue_redraw();
}

void LogoGlow::_draw(render::Canvas& canvas) {
  const Vec2 box = size();
  const float u = box.y;
  if (u <= 0) return;
  const Vec2 c = box * crystal;
  const float b = breath(_time);
  const float r = 0.34f * u * (0.92f + 0.12f * b);
  canvas.draw_texture_rect(_glow, {c - Vec2{r, r}, {2 * r, 2 * r}}, false, {1, 1, 1, 0.75f * b});
  const float t = float(_time);
  for (const auto& m : _motes) {
    // Progress through one climb, wrapping from 1 back to 0: at speed 0.1 a climb takes 10 s. The
    // sine in the alpha below is zero at both ends, which hides the jump.
    const float a = float(TitleArt::frac(_time * m.speed + m.offset));
    const Vec2 at = c + Vec2{3 * u * m.x_offset + 0.05f * u * std::sin(1.4f * m.sway * t + 6 * m.offset),
                             0.05f * u - 0.45f * u * a};
    canvas.draw_circle(at, m.size * (1 - 0.4f * a), {0.85f, 0.95f, 1.0f, float(0.8 * std::sin(std::numbers::pi * a))},
                       true, -1, false, 10);
  }
  for (const auto& tw : TWINKLES) TitleArt::draw_twinkle(canvas, tw, box, _time, _glow, 0.9f, 0.55f, {1.0f, 0.98f, 0.9f, 1});
}

}  // namespace torlune::screens

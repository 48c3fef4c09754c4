/*
 * Eases a spin speed between rest and full whenever the hover changes, and paints the gear at the
 * angle that builds up. set_hovered only records the ends of a ramp; _process advances it, lets
 * the glow follow the speed and asks for redraws; _draw reads the results.
 */
#include "screens/start/gear_icon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/texture_cache.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;

namespace {
constexpr Color NAVY{0.07f, 0.1f, 0.2f, 1};
constexpr Color PALE_GOLD{1.0f, 0.95f, 0.75f, 0.55f};
}  // namespace

GearIcon::GearIcon() : Control("GearIcon") { set_mouse_filter(ui::MouseFilter::Ignore); }

void GearIcon::set_hovered(bool hovered) {
  // Starting from the current speed avoids a jump: left at 0.8, the ramp runs from 0.8 down to 0.
  _from = _speed;
  _to = hovered ? SPIN_SPEED : 0.0;
  _elapsed = 0;
}

std::vector<Vec2> GearIcon::outline(Vec2 c, float tip, float root, double spin) {
  std::vector<Vec2> points;
  const double step = 2 * std::numbers::pi / TEETH;
  auto at = [&](double a, float r) { return c + Vec2{float(std::cos(a)), float(std::sin(a))} * r; };
  for (int i = 0; i < TEETH; ++i) {
    const double a = spin + i * step;
    // Four points per tooth in angle order: a step is 45 degrees, so root corners lie 13.5 degrees
    // either side of the tooth's middle and tip corners 7.65.
    points.push_back(at(a - 0.3 * step, root));
    points.push_back(at(a - 0.17 * step, tip));
    points.push_back(at(a + 0.17 * step, tip));
    points.push_back(at(a + 0.3 * step, root));
  }
  return points;
}

void GearIcon::_process(double delta) {
  // Taken before the step, so the frame in which speed and glow both reach zero is still redrawn;
  // otherwise the last faint glow would stay on screen.
  const bool was = animating();
  if (_elapsed < SPIN_TIME) {
    _elapsed = std::min(SPIN_TIME, _elapsed + delta);
    _speed = _from + (_to - _from) * (_elapsed / SPIN_TIME);
  }
  if (_speed != 0) _angle += _speed * delta;  // y points down: a growing angle turns clockwise
  _hover.target = _speed > 0.05 ? 1.0f : 0.0f;
  _hover.step(delta);
  if (was || animating()) queue_redraw();
}

void GearIcon::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  const float R = std::min(s.x, s.y) * 0.5f;
  const Vec2 c = s * 0.5f;
  const float h = _hover.amount;
  const float side = 2 * R * (1 + 0.05f * h);
  const float tone = 1 + 0.18f * h;
  if (auto base = render::TextureCache::shared().get(ui_kit::UIKit::ROUND_BASE)) {
    canvas.draw_texture_rect(base, {c - Vec2{side, side} * 0.5f, {side, side}}, false, {tone, tone, tone, 1});
  } else {
    canvas.draw_circle(c, side * 0.5f, Color(0.1f, 0.13f, 0.25f, 0.92f) * Color(tone, tone, tone, 1));
    canvas.draw_circle(c, side * 0.5f, ui_kit::UIKit::GOLD.with_alpha(0.8f), false, 1.5f, true);
  }
  const auto gear = outline(c, 0.56f * R, 0.43f * R, _angle);
  canvas.draw_colored_polygon(gear, ui_kit::UIKit::GOLD);
  canvas.draw_polyline(gear, NAVY, 1.4f, true, true);
  const auto shine = outline(c + Vec2{-0.03f * R, -0.04f * R}, 0.46f * R, 0.34f * R, _angle);
  canvas.draw_colored_polygon(shine, PALE_GOLD);
  canvas.draw_circle(c, 0.17f * R, NAVY, true, -1, false, 24);
  canvas.draw_circle(c, 0.17f * R, ui_kit::UIKit::GOLD, false, 1.2f, true, 24);
}

}  // namespace torlune::screens

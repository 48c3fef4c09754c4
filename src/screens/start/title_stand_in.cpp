#include "screens/start/title_stand_in.hpp"

#include <cmath>
#include <vector>

#include "render/gradient_mesh.hpp"
#include "screens/start/title_art.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

// A ridge line across the width: the sum of a few sines, `base` and `depth` as fractions of h.
std::vector<Vec2> ridge(Vec2 s, float base, float depth, float seed, int steps = 48) {
  std::vector<Vec2> points;
  for (int i = 0; i <= steps; ++i) {
    const float x = s.x * float(i) / float(steps);
    const float u = float(i) / float(steps);
    const float y = base + depth * (0.5f * std::sin(6.0f * u + seed) + 0.3f * std::sin(13.0f * u + 2.1f * seed) +
                                    0.2f * std::sin(29.0f * u + 0.7f * seed));
    points.push_back({x, y * s.y});
  }
  points.push_back({s.x, s.y});
  points.push_back({0, s.y});
  return points;
}

}  // namespace

TitleStandIn::TitleStandIn(Kind kind) : Control("StandIn"), _kind(kind) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void TitleStandIn::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  if (s.x <= 0 || s.y <= 0) return;
  switch (_kind) {
    case Kind::Sky: _sky(canvas, s); break;
    case Kind::Far: _far(canvas, s); break;
    case Kind::Ground: _ground(canvas, s); break;
    case Kind::Front: _front(canvas, s); break;
    case Kind::Board: _board(canvas, s); break;
    case Kind::Logo: _logo(canvas, s); break;
  }
}

void TitleStandIn::_sky(render::Canvas& canvas, Vec2 s) {
  const render::GradientStop sky[] = {{0.0f, Color::hex(0x0A1030)}, {0.35f, Color::hex(0x25185A)},
                                      {0.58f, Color::hex(0x7A3E6E)}, {0.7f, Color::hex(0xE08A6A)},
                                      {1.0f, Color::hex(0x2A1838)}};
  render::draw_vertical_gradient(canvas, {{0, 0}, s}, sky);
  // Fixed stars in the upper sky.
  for (int i = 0; i < 70; ++i) {
    const float x = std::fmod(0.6180339f * float(i * 7919 % 1000), 1.0f);
    const float y = std::fmod(0.4142135f * float(i * 104729 % 997), 1.0f) * 0.45f;
    const float r = 0.6f + float(i % 3) * 0.4f;
    canvas.draw_circle({x * s.x, y * s.y}, r, {1, 0.97f, 0.9f, 0.35f + 0.15f * float(i % 4)}, true, -1, false, 6);
  }
}

void TitleStandIn::_far(render::Canvas& canvas, Vec2 s) {
  canvas.draw_colored_polygon(ridge(s, 0.56f, 0.07f, 1.3f), Color::hex(0x3B2D62).with_alpha(0.9f));
  canvas.draw_colored_polygon(ridge(s, 0.62f, 0.05f, 4.1f), Color::hex(0x2A2350));
}

void TitleStandIn::_ground(render::Canvas& canvas, Vec2 s) {
  canvas.draw_colored_polygon(ridge(s, 0.74f, 0.035f, 2.7f), Color::hex(0x1E2A3E));
  canvas.draw_colored_polygon(ridge(s, 0.8f, 0.025f, 5.9f), Color::hex(0x17243A));
}

void TitleStandIn::_front(render::Canvas& canvas, Vec2 s) {
  auto front = ridge(s, 0.9f, 0.025f, 3.3f, 64);
  canvas.draw_colored_polygon(front, Color::hex(0x0C1424));
  for (int i = 0; i < 90; ++i) {
    const float x = s.x * (float(i) + 0.5f) / 90.0f;
    const float lean = 0.01f * s.y * std::sin(float(i) * 1.7f);
    const float tall = s.y * (0.02f + 0.015f * std::fabs(std::sin(float(i) * 2.3f)));
    const float foot = s.y * (0.9f + 0.025f * std::sin(6.0f * x / s.x + 3.3f)) + 2;
    const Vec2 blade[3] = {{x - 2.5f, foot}, {x + 2.5f, foot}, {x + lean, foot - tall}};
    canvas.draw_colored_polygon(blade, Color::hex(0x0C1424));
  }
}

void TitleStandIn::_board(render::Canvas& canvas, Vec2 s) {
  // The news board: a dark slate in a gold frame, with room for the tabs at the top.
  const Rect2 outer{{s.x * 0.08f, s.y * 0.08f}, {s.x * 0.84f, s.y * 0.84f}};
  canvas.draw_rect(outer.grow(6), {0, 0, 0, 0.35f});
  canvas.draw_rect(outer, Color::hex(0x3A2A18));
  canvas.draw_rect(outer.grow(-5), Color::hex(0x0E1528).with_alpha(0.94f));
  canvas.draw_rect(outer.grow(-5), ui_kit::UIKit::GOLD.with_alpha(0.85f), false, 2.0f);
  canvas.draw_rect(outer.grow(-11), ui_kit::UIKit::GOLD.with_alpha(0.35f), false, 1.0f);
}

void TitleStandIn::_logo(render::Canvas& canvas, Vec2 s) {
  // A crystal emblem where the logo's crystal stands.
  const Vec2 c{s.x * 0.504f, s.y * 0.36f};
  const float r = s.y * 0.2f;
  const Vec2 gem[4] = {{c.x, c.y - r}, {c.x + 0.55f * r, c.y}, {c.x, c.y + r}, {c.x - 0.55f * r, c.y}};
  const Color cols[4] = {Color::hex(0xE6F6FF), Color::hex(0x7FB6FF), Color::hex(0x3C64D8), Color::hex(0x9CD0FF)};
  canvas.draw_polygon(gem, cols);
  canvas.draw_polyline(std::vector<Vec2>(gem, gem + 4), ui_kit::UIKit::GOLD, 2.0f, true, true);
}

}  // namespace torlune::screens

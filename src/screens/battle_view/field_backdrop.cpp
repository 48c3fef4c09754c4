#include "screens/battle_view/field_backdrop.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace torlune::screens {

namespace {

using engine::Color;
using engine::Vec2;

void vertical_gradient(render::Canvas& canvas, float left, float right, float top, float bottom, Color a, Color b) {
  const std::array<Vec2, 4> points{Vec2{left, top}, Vec2{right, top}, Vec2{right, bottom}, Vec2{left, bottom}};
  const std::array<Color, 4> colors{a, a, b, b};
  canvas.draw_polygon(points, colors);
}

// A row of soft hills along `base`: `bumps` crests of height up to `height`, from left to right.
void hills(render::Canvas& canvas, float left, float right, float base, float height, float phase, Color color) {
  constexpr int STEPS = 96;
  std::vector<Vec2> points;
  points.reserve(STEPS + 3);
  for (int i = 0; i <= STEPS; ++i) {
    const float x = left + (right - left) * static_cast<float>(i) / STEPS;
    const float wave = 0.55f + 0.3f * std::sin(x * 0.0061f + phase) + 0.15f * std::sin(x * 0.017f + phase * 2.3f);
    points.push_back({x, base - height * wave});
  }
  points.push_back({right, base + 2});
  points.push_back({left, base + 2});
  canvas.draw_colored_polygon(points, color);
}

}  // namespace

void FieldBackdrop::_draw(render::Canvas& canvas) {
  const float left = -REACH, right = FIELD.x + REACH;
  const float top = -REACH, bottom = FIELD.y + REACH;
  const float horizon = horizon_y();

  // Sky: deep navy above, a dusky violet glow at the horizon.
  vertical_gradient(canvas, left, right, top, 0, Color{0.03f, 0.04f, 0.1f, 1}, Color{0.05f, 0.07f, 0.16f, 1});
  vertical_gradient(canvas, left, right, 0, horizon, Color{0.05f, 0.07f, 0.16f, 1}, Color{0.29f, 0.23f, 0.36f, 1});
  // A low moon over the middle of the field.
  canvas.draw_circle({FIELD.x * 0.56f, horizon - 70}, 64, Color{0.95f, 0.85f, 0.62f, 0.06f}, true, -1, true);
  canvas.draw_circle({FIELD.x * 0.56f, horizon - 70}, 30, Color{0.98f, 0.92f, 0.74f, 0.5f}, true, -1, true);

  // Hills, far and near.
  hills(canvas, left, right, horizon + 4, 70, 0.6f, Color{0.16f, 0.15f, 0.27f, 1});
  hills(canvas, left, right, horizon + 10, 38, 2.1f, Color{0.11f, 0.13f, 0.2f, 1});

  // The field: grass darkening towards the viewer.
  vertical_gradient(canvas, left, right, horizon + 8, FIELD.y, Color{0.17f, 0.22f, 0.17f, 1}, Color{0.09f, 0.12f, 0.1f, 1});
  vertical_gradient(canvas, left, right, FIELD.y, bottom, Color{0.09f, 0.12f, 0.1f, 1}, Color{0.05f, 0.06f, 0.06f, 1});
  // Light falling on the lanes, where the two sides meet.
  const float lanes = static_cast<float>((data::Formation::battle_top_y + data::Formation::battle_bottom_y) / 2.0);
  for (int k = 0; k < 4; ++k) {
    const float grow = 1.0f + 0.35f * static_cast<float>(k);
    canvas.draw_ellipse({FIELD.x / 2, lanes}, {440 * grow, 120 * grow}, Color{0.75f, 0.78f, 0.55f, 0.035f}, true, -1,
                        true);
  }
  // The horizon's haze line.
  vertical_gradient(canvas, left, right, horizon - 6, horizon + 22, Color{0.6f, 0.5f, 0.6f, 0.0f},
                    Color{0.6f, 0.5f, 0.6f, 0.12f});
  vertical_gradient(canvas, left, right, horizon + 22, horizon + 60, Color{0.6f, 0.5f, 0.6f, 0.12f},
                    Color{0.6f, 0.5f, 0.6f, 0.0f});
}

void FieldPicture::_draw(render::Canvas& canvas) {
  if (!_texture) return;
  // Covers the field, keeping the picture's shape (cut at the long sides).
  const Vec2 size{static_cast<float>(_texture->width()), static_cast<float>(_texture->height())};
  if (size.x <= 0 || size.y <= 0) return;
  const float scale = std::max(FieldBackdrop::FIELD.x / size.x, FieldBackdrop::FIELD.y / size.y);
  const Vec2 shown = size * scale;
  canvas.draw_texture_rect(_texture, {(FieldBackdrop::FIELD - shown) * 0.5f, shown});
}

}  // namespace torlune::screens

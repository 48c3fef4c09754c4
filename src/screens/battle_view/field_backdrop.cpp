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

// A soft light: `inner` at the centre fading to clear at the ellipse's rim.
void glow(render::Canvas& canvas, Vec2 center, Vec2 radii, Color inner) {
  constexpr int POINTS = 48;
  std::vector<render::Vertex> vertices;
  std::vector<std::uint32_t> indices;
  vertices.reserve(POINTS + 1);
  indices.reserve(POINTS * 3);
  vertices.push_back({center, {}, inner});
  for (int i = 0; i < POINTS; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / POINTS;
    vertices.push_back({center + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y}, {}, inner.with_alpha(0)});
    indices.insert(indices.end(), {0u, static_cast<std::uint32_t>(1 + i), static_cast<std::uint32_t>(1 + (i + 1) % POINTS)});
  }
  canvas.draw_triangles(std::move(vertices), std::move(indices));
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
  const Vec2 moon{FIELD.x * 0.56f, horizon - 70};
  glow(canvas, moon, {150, 150}, Color{0.95f, 0.82f, 0.66f, 0.22f});
  canvas.draw_circle(moon, 26, Color{0.99f, 0.94f, 0.8f, 0.85f}, true, -1, true);

  // Hills, far and near.
  hills(canvas, left, right, horizon + 4, 70, 0.6f, Color{0.16f, 0.15f, 0.27f, 1});
  hills(canvas, left, right, horizon + 10, 38, 2.1f, Color{0.11f, 0.13f, 0.2f, 1});

  // The field: grass darkening towards the viewer.
  vertical_gradient(canvas, left, right, horizon + 8, FIELD.y, Color{0.17f, 0.22f, 0.17f, 1}, Color{0.09f, 0.12f, 0.1f, 1});
  vertical_gradient(canvas, left, right, FIELD.y, bottom, Color{0.09f, 0.12f, 0.1f, 1}, Color{0.05f, 0.06f, 0.06f, 1});
  // Light falling on the lanes, where the two sides meet.
  const float lanes = static_cast<float>((data::Formation::battle_top_y + data::Formation::battle_bottom_y) / 2.0);
  glow(canvas, {FIELD.x / 2, lanes}, {720, 210}, Color{0.78f, 0.8f, 0.56f, 0.16f});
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

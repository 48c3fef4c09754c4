#include "screens/start/title_stand_in.hpp"

#include <algorithm>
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

// The ridge lines of the landscape: a sum of a few sines around `base`, at most `depth` away
// (shares of the height).
struct Ridge {
  float base, depth, seed;
  int steps = 48;
};
constexpr Ridge FAR_BACK{0.56f, 0.07f, 1.3f};
constexpr Ridge FAR_FRONT{0.62f, 0.05f, 4.1f};
constexpr Ridge GROUND_BACK{0.74f, 0.035f, 2.7f};
constexpr Ridge GROUND_FRONT{0.8f, 0.025f, 5.9f};
constexpr Ridge FRONT{0.9f, 0.025f, 3.3f, 64};

std::vector<Vec2> ridge_line(Vec2 s, const Ridge& r) {
  std::vector<Vec2> points;
  for (int i = 0; i <= r.steps; ++i) {
    const float x = s.x * float(i) / float(r.steps);
    const float u = float(i) / float(r.steps);
    const float y = r.base + r.depth * (0.5f * std::sin(6.0f * u + r.seed) + 0.3f * std::sin(13.0f * u + 2.1f * r.seed) +
                                        0.2f * std::sin(29.0f * u + 0.7f * r.seed));
    points.push_back({x, y * s.y});
  }
  return points;
}

// The strip between the line `upper` and the line `lower` below it (point for point, the same x).
void draw_strip(render::Canvas& canvas, const std::vector<Vec2>& upper, const std::vector<Vec2>& lower, Color color) {
  std::vector<render::Vertex> v;
  std::vector<std::uint32_t> idx;
  for (size_t i = 0; i < upper.size(); ++i) {
    v.push_back({upper[i], {}, color});
    v.push_back({lower[i], {}, color});
  }
  for (std::uint32_t i = 0; i + 1 < upper.size(); ++i) {
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
    idx.insert(idx.end(), {a, d, c, a, c, b});
  }
  canvas.draw_triangles(std::move(v), std::move(idx));
}

// A ridge whose lower part lies behind the opaque ridge `front` of the same layer: only the band
// between the two lines is drawn (the band's lower edge never rises above its upper one, and
// between samples it stays on or below the front ridge, so nothing visible is left out).
void draw_band(render::Canvas& canvas, Vec2 s, const Ridge& back, const Ridge& front, Color color) {
  const std::vector<Vec2> top = ridge_line(s, back), cover = ridge_line(s, front);
  std::vector<Vec2> lower;
  for (size_t i = 0; i < top.size(); ++i) lower.push_back({top[i].x, std::max(top[i].y, cover[i].y)});
  draw_strip(canvas, top, lower, color);
}

// The ground below a ridge, down to `bottom`: the strip between the ridge and its lowest point,
// then one rectangle under it. A software rasterizer fills a rectangle's whole tiles much faster
// than the long slivers of the same outline cut into a fan.
void draw_below(render::Canvas& canvas, Vec2 s, const Ridge& r, float bottom, Color color) {
  std::vector<Vec2> upper = ridge_line(s, r);
  float low = 0;
  for (const Vec2& p : upper) low = std::max(low, p.y);
  low = std::min(low, bottom);
  std::vector<Vec2> lower;
  for (Vec2& p : upper) {
    p.y = std::min(p.y, low);
    lower.push_back({p.x, low});
  }
  draw_strip(canvas, upper, lower, color);
  if (bottom > low) canvas.draw_rect(Rect2{{0, low}, {s.x, bottom - low}}, color);
}

// The part of `outside` not inside `inside` (which lies within it), as four bands.
void draw_ring(render::Canvas& canvas, const Rect2& outside, const Rect2& inside, Color color) {
  const Vec2 a = outside.position, b = outside.end(), p = inside.position, q = inside.end();
  canvas.draw_rect(Rect2{a, {b.x - a.x, p.y - a.y}}, color);
  canvas.draw_rect(Rect2{{a.x, q.y}, {b.x - a.x, b.y - q.y}}, color);
  canvas.draw_rect(Rect2{{a.x, p.y}, {p.x - a.x, q.y - p.y}}, color);
  canvas.draw_rect(Rect2{{q.x, p.y}, {b.x - q.x, q.y - p.y}}, color);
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

float TitleStandIn::opaque_below(Kind kind) {
  switch (kind) {
    case Kind::Far: return FAR_FRONT.base + FAR_FRONT.depth;
    case Kind::Ground: return GROUND_BACK.base + GROUND_BACK.depth;
    case Kind::Front: return FRONT.base + FRONT.depth;
    default: return 1.0f;
  }
}

void TitleStandIn::_sky(render::Canvas& canvas, Vec2 s) {
  const render::GradientStop sky[] = {{0.0f, Color::hex(0x0A1030)}, {0.35f, Color::hex(0x25185A)},
                                      {0.58f, Color::hex(0x7A3E6E)}, {0.7f, Color::hex(0xE08A6A)},
                                      {1.0f, Color::hex(0x2A1838)}};
  render::draw_vertical_gradient(canvas, {{0, 0}, s}, sky, _covered_below);
  // Fixed stars in the upper sky.
  for (int i = 0; i < 70; ++i) {
    const float x = std::fmod(0.6180339f * float(i * 7919 % 1000), 1.0f);
    const float y = std::fmod(0.4142135f * float(i * 104729 % 997), 1.0f) * 0.45f;
    const float r = 0.6f + float(i % 3) * 0.4f;
    canvas.draw_circle({x * s.x, y * s.y}, r, {1, 0.97f, 0.9f, 0.35f + 0.15f * float(i % 4)}, true, -1, false, 6);
  }
}

// Each layer draws no deeper than the layer in front of it leaves visible (`_covered_below`), and
// a back ridge only where its own front ridge does not cover it: a software rasterizer pays for
// every covered pixel too.
void TitleStandIn::_far(render::Canvas& canvas, Vec2 s) {
  draw_band(canvas, s, FAR_BACK, FAR_FRONT, Color::hex(0x3B2D62).with_alpha(0.9f));
  draw_below(canvas, s, FAR_FRONT, std::min(s.y, _covered_below), Color::hex(0x2A2350));
}

void TitleStandIn::_ground(render::Canvas& canvas, Vec2 s) {
  draw_band(canvas, s, GROUND_BACK, GROUND_FRONT, Color::hex(0x1E2A3E));
  draw_below(canvas, s, GROUND_FRONT, std::min(s.y, _covered_below), Color::hex(0x17243A));
}

void TitleStandIn::_front(render::Canvas& canvas, Vec2 s) {
  draw_below(canvas, s, FRONT, s.y, Color::hex(0x0C1424));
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
  // Each layer is drawn only where the one above leaves it visible: the shadow and the frame as
  // rings, the slate opaque in the colour its 94% would give over the frame.
  const Rect2 outer{{s.x * 0.08f, s.y * 0.08f}, {s.x * 0.84f, s.y * 0.84f}};
  const Color frame = Color::hex(0x3A2A18);
  draw_ring(canvas, outer.grow(6), outer, {0, 0, 0, 0.35f});
  draw_ring(canvas, outer, outer.grow(-5), frame);
  canvas.draw_rect(outer.grow(-5), frame.lerp(Color::hex(0x0E1528), 0.94f).with_alpha(1));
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

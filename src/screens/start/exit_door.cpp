/*
 * Paints an arched door that swings open with light behind it while it is hovered. set_hovered
 * picks the target, _process eases `_open` between 0 and 1 and advances `_time` for the moving
 * light, and _draw turns both into a picture from back to front. Shapes are written in door units
 * with y pointing down, and _to_screen converts them to pixels; points on the leaf go through
 * swing first. The control ignores the mouse, so its owner has to report the hover.
 */
#include "screens/start/exit_door.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/easing.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;

namespace {

constexpr Color DARK_WOOD{0.22f, 0.13f, 0.07f, 1};
constexpr Color MID_WOOD{0.4f, 0.25f, 0.13f, 1};
constexpr Color LEAF_WOOD{0.5f, 0.32f, 0.16f, 1};
constexpr Color OUTLINE{0.09f, 0.05f, 0.03f, 1};
constexpr Color DARK_GOLD{0.62f, 0.47f, 0.2f, 1};
constexpr Color IRON{0.2f, 0.21f, 0.24f, 1};
constexpr Color WARM_WHITE{1.0f, 0.94f, 0.78f, 1};

// Grows an outline about a fixed point. About (0, 0.22) with k = 1.2, the corner (0.38, 0.62)
// moves to (0.456, 0.70); frame and halos are made from the opening this way.
std::vector<Vec2> scaled(const std::vector<Vec2>& points, float k, Vec2 about) {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points) out.push_back(about + (p - about) * k);
  return out;
}

}  // namespace

ExitDoor::ExitDoor() : Control("ExitDoor") { set_mouse_filter(ui::MouseFilter::Ignore); }

void ExitDoor::set_hovered(bool hovered) {
  _hovered = hovered;
  // Starting from the current position avoids a jump when the hover changes midway: a door at 0.6
  // eases from 0.6 back to 0, over the full OPEN_TIME.
  _from = _open;
  _to = hovered ? 1.0f : 0.0f;
  _elapsed = 0;
  queue_redraw();
}

std::vector<Vec2> ExitDoor::opening() {
  std::vector<Vec2> p{{HINGE_X, 0.62f}, {HINGE_X, -0.17f}};
  // Steps 0 and 12 are left out because the straight sides already supply the ends of the arch.
  // Step 6 gives the crown at (0, -0.55).
  for (int i = 1; i < 12; ++i) {
    const double a = std::numbers::pi + std::numbers::pi * i / 12;  // left, over the top, to the right
    p.push_back({float(0.38 * std::cos(a)), float(-0.17 + 0.38 * std::sin(a))});
  }
  p.push_back({0.38f, -0.17f});
  p.push_back({0.38f, 0.62f});
  return p;
}

// Fakes perspective by narrowing the leaf towards the hinge and pulling its free side towards y =
// 0.22. Fully open, a point 0.76 from the hinge at y = 0.62 ends up 0.152 from it at y = 0.22 +
// 0.4 * 0.84 = 0.556. With `open` at 0 the point is unchanged.
Vec2 ExitDoor::swing(Vec2 leaf, float open) {
  const float x = HINGE_X + (leaf.x - HINGE_X) * (1 - 0.8f * open);
  const float y = 0.22f + (leaf.y - 0.22f) * (1 - 0.16f * open * (leaf.x - HINGE_X) / 0.76f);
  return {x, y};
}

Vec2 ExitDoor::_to_screen(Vec2 d) const {
  const Vec2 s = size();
  // Fits 1.42 door units into 97% of the shorter side, about 68 pixels per unit at 100 x 100.
  // _draw repeats this formula for radii and line widths, so the two must change together.
  const float unit = 0.97f * std::min(s.x, s.y) / 1.42f;
  // Widens x only, so that a span of 0.98 units gains exactly EXTRA_WIDTH_PX pixels at any size.
  const float stretch = 1 + EXTRA_WIDTH_PX / (0.98f * unit);
  const Vec2 origin = s * 0.5f + Vec2{SHIFT_RIGHT_PX, -0.045f * unit};
  return origin + Vec2{d.x * stretch, d.y} * unit;
}

std::vector<Vec2> ExitDoor::_mapped(const std::vector<Vec2>& door) const {
  std::vector<Vec2> out;
  out.reserve(door.size());
  for (Vec2 p : door) out.push_back(_to_screen(p));
  return out;
}

void ExitDoor::_process(double delta) {
  if (_elapsed < OPEN_TIME) {
    // The cap makes the last step land exactly on `_to` and ends the easing.
    _elapsed = std::min(OPEN_TIME, _elapsed + delta);
    const double e = engine::ease(engine::Trans::Quad, engine::Ease::Out, _elapsed / OPEN_TIME);
    _open = float(_from + (_to - _from) * e);
    queue_redraw();
  }
  // Light keeps moving while the door is hovered or not yet shut; afterwards the clock stops and
  // no more redraws are requested.
  if (_hovered || _open > 0.001f) {
    _time += delta;
    queue_redraw();
  }
}

void ExitDoor::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  const float unit = 0.97f * std::min(s.x, s.y) / 1.42f;
  const float open = _open;
  const float t = float(_time);
  const auto hole = opening();
  const Vec2 about{0, 0.22f};

  if (open > 0.02f) {
    // A flicker between 0.76 and 1, shared by halo, floor light and rays.
    const float g = 0.88f + 0.12f * std::sin(7 * t);
    // Twelve outlines from 1.45 to 2.66 times the opening, each larger one fainter. They overlap,
    // so the glow is strongest near the door.
    for (int k = 1; k <= 12; ++k) {
      const auto halo = _mapped(scaled(hole, 1.34f + 0.11f * k, about));
      canvas.draw_colored_polygon(halo, WARM_WHITE.with_alpha(0.12f * open * g * (13 - k) / 13.0f));
    }
    const Vec2 spill[4] = {_to_screen({-0.45f, 0.7f}), _to_screen({0.45f, 0.7f}), _to_screen({1.15f, 1.35f}),
                           _to_screen({-1.15f, 1.35f})};
    const float top = 0.55f * open * g;
    const Color spill_colors[4] = {WARM_WHITE.with_alpha(top), WARM_WHITE.with_alpha(top), WARM_WHITE.with_alpha(0),
                                   WARM_WHITE.with_alpha(0)};
    canvas.draw_polygon(spill, spill_colors);
    const Vec2 foot = _to_screen({0, 0.2f});
    for (int i = 0; i <= 8; ++i) {
      // Nine rays, 19 degrees apart, fan from -166 to -14 degrees with -90 straight up. The 1.3 *
      // i phase lets each one lengthen and shorten at its own moment.
      const double a = (-90.0 + (i - 4) * 19.0) * std::numbers::pi / 180.0;
      const Vec2 d{float(std::cos(a)), float(std::sin(a))};
      const Vec2 n{-d.y, d.x};
      const float len = unit * (1.35f + 0.25f * std::sin(2.4f * t + 1.3f * i));
      const Vec2 end = foot + d * len;
      const Vec2 ray[4] = {foot - n * (0.036f * unit), foot + n * (0.036f * unit), end + n * (0.12f * unit),
                           end - n * (0.12f * unit)};
      const float a0 = 0.7f * open * g;
      const Color cols[4] = {WARM_WHITE.with_alpha(a0), WARM_WHITE.with_alpha(a0), WARM_WHITE.with_alpha(0),
                             WARM_WHITE.with_alpha(0)};
      canvas.draw_polygon(ray, cols);
    }
  }
  // Frame layers cover the middle of the glow, which is why the light has to be drawn before them.
  const auto outer = _mapped(scaled(hole, 1.34f, about));
  const auto inner = _mapped(scaled(hole, 1.2f, about));
  // A drop shadow is drawn only for a closed door, when the glow is off.
  if (open < 0.02f) {
    std::vector<Vec2> shadow = outer;
    for (Vec2& p : shadow) p += Vec2{1.2f, 1.6f};
    canvas.draw_colored_polygon(shadow, {0, 0, 0, 0.35f});
  }
  canvas.draw_colored_polygon(outer, DARK_WOOD);
  canvas.draw_polyline(outer, OUTLINE, 1.8f, true, true);
  canvas.draw_colored_polygon(inner, MID_WOOD);
  canvas.draw_polyline(inner, DARK_GOLD, 1.1f, true, true);
  for (int i = 0; i < 3; ++i) {
    // At x = 0.46 the studs sit on the outer band, between 0.38 * 1.2 = 0.456 and 0.38 * 1.34 =
    // 0.509.
    const float y = 0.0f + 0.25f * i;
    for (float x : {-0.46f, 0.46f}) canvas.draw_circle(_to_screen({x, y}), std::max(1.2f, 0.03f * unit), ui_kit::UIKit::GOLD);
  }
  const auto hole_px = _mapped(hole);
  // The lit opening is painted whole, and the leaf on top hides it until it swings aside.
  canvas.draw_colored_polygon(hole_px, Color(1, 0.82f, 0.42f, 1).lerp({1, 0.97f, 0.78f, 1}, open));

  // The leaf, swung about the hinge.
  auto leaf = [&](const std::vector<Vec2>& door) {
    std::vector<Vec2> out;
    for (Vec2 p : door) out.push_back(_to_screen(swing(p, open)));
    return out;
  };
  canvas.draw_colored_polygon(leaf(hole), LEAF_WOOD);
  // The middle third of the leaf, in a lighter wood. Its top at -0.52 stays just under the arch,
  // which is at about -0.53 for this x.
  canvas.draw_colored_polygon(leaf({{-0.127f, 0.62f}, {-0.127f, -0.52f}, {0.127f, -0.52f}, {0.127f, 0.62f}}),
                              LEAF_WOOD.lerp({0.66f, 0.45f, 0.24f, 1}, 0.6f));
  for (float x : {-0.127f, 0.127f}) {
    const auto seam = leaf({{x, -0.52f}, {x, 0.62f}});
    canvas.draw_line(seam[0], seam[1], OUTLINE, 1.0f, true);
  }
  for (int i = 0; i < 7; ++i) {
    const float x = -0.3f + 0.1f * i, y = -0.3f + 0.13f * float(i % 3);
    const auto grain = leaf({{x, y}, {x + 0.02f, y + 0.12f}});
    canvas.draw_line(grain[0], grain[1], OUTLINE.with_alpha(0.45f), 1.0f, true);
  }
  for (float band_y : {-0.1f, 0.38f}) {
    canvas.draw_colored_polygon(leaf({{-0.38f, band_y}, {0.38f, band_y}, {0.38f, band_y + 0.1f}, {-0.38f, band_y + 0.1f}}), IRON);
    const auto hi = leaf({{-0.38f, band_y}, {0.38f, band_y}});
    canvas.draw_line(hi[0], hi[1], {1, 1, 1, 0.18f}, 1.0f, true);
    for (int r = 0; r < 4; ++r) {
      const auto rivet = leaf({{-0.3f + 0.2f * r, band_y + 0.05f}});
      canvas.draw_circle(rivet[0], std::max(1.0f, 0.022f * unit), ui_kit::UIKit::GOLD);
    }
  }
  // By 0.9 the leaf is down to 28% of its width, so the knob is dropped.
  if (open < 0.9f) {
    const auto knob = leaf({{0.27f, 0.22f}, {0.27f, 0.3f}});
    canvas.draw_circle(knob[0], std::max(1.2f, 0.035f * unit), ui_kit::UIKit::GOLD);
    canvas.draw_circle(knob[1], std::max(1.2f, 0.03f * unit), ui_kit::UIKit::GOLD, false, 1.0f, true);
  }
  if (open > 0.05f) {
    const auto edge = leaf({{0.38f, -0.17f}, {0.38f, 0.62f}});
    canvas.draw_line(edge[0], edge[1], {1, 0.97f, 0.85f, 0.85f * open}, 1.5f, true);
  }
  // Uses the opening and not the swung leaf, so the gold rim stays still and covers the leaf's
  // edge.
  canvas.draw_polyline(hole_px, ui_kit::UIKit::GOLD, std::max(1.5f, 0.06f * unit), true, true);
  const Vec2 mark[3] = {_to_screen({-0.07f, -0.62f}), _to_screen({0.07f, -0.62f}), _to_screen({0, -0.74f})};
  canvas.draw_colored_polygon(mark, ui_kit::UIKit::GOLD);

  if (open > 0.15f) {
    for (int i = 0; i < 16; ++i) {
      // Each spark repeats a path with f running from 0 to 1, offset by i / 16 to spread them out.
      // It rises from y = 0.45 to -1.05, sways wider and has faded out when f wraps.
      const double f = std::fmod(t * (0.55 + 0.05 * (i % 4)) + i / 16.0, 1.0);
      const Vec2 at = _to_screen({float(std::sin(2.3 * i + 4 * f) * (0.12 + 0.5 * f)), float(0.45 - 1.5 * f)});
      const float r = std::max(0.8f, unit * (0.02f + 0.02f * (i % 3)));
      canvas.draw_circle(at, 2.2f * r, WARM_WHITE.with_alpha(float(0.18 * (1 - f) * open)));
      canvas.draw_circle(at, r, WARM_WHITE.with_alpha(float((1 - f) * open)));
    }
  }
}

}  // namespace torlune::screens

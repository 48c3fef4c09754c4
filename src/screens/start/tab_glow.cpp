/*
 * Draws an additive glow driven by one accumulated clock. _process advances _time and asks for a
 * redraw, and _draw derives the bloom's pulse, the moving band and the twinkles from that time and
 * the current size. The geometry helpers keep no state: sweep_piece builds a slanted band and
 * clips it to tab_shape through clip_convex.
 */
#include "screens/start/tab_glow.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "screens/start/title_art.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;

TabGlow::TabGlow() : Control("TabGlow") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_blend_mode(render::BlendMode::Add);
  _bloom = TitleArt::radial("title/tab_bloom", 128, 128,
                            {{0.0f, {1.0f, 0.97f, 0.88f, 0.55f}}, {0.5f, {1.0f, 0.72f, 0.35f, 0.2f}},
                             {1.0f, {1.0f, 0.6f, 0.2f, 0.0f}}});
}

std::vector<Vec2> TabGlow::tab_shape(Vec2 size) {
  const float l = INSET, t = INSET, r = size.x - INSET, b = size.y - INSET;
  // The cut shrinks on low tabs so the upper and lower cuts cannot meet: a height of 40 leaves 35
  // inside and keeps 9, a height of 25 leaves 20 and gives 6.
  const float k = std::max(0.0f, std::min(CHAMFER, 0.3f * (b - t)));
  return {{l + k, t}, {r - k, t}, {r, t + k}, {r, b - k}, {r - k, b}, {l + k, b}, {l, b - k}, {l, t + k}};
}

std::vector<Vec2> TabGlow::clip_convex(std::vector<Vec2> subject, const std::vector<Vec2>& clip) {
  // Sutherland-Hodgman; the clip polygon is clockwise on screen (y down).
  for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
    const Vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
    auto inside = [&](Vec2 p) { return (b - a).cross(p - a) >= 0; };
    std::vector<Vec2> out;
    for (std::size_t j = 0; j < subject.size(); ++j) {
      const Vec2 p = subject[j], q = subject[(j + 1) % subject.size()];
      const bool pin = inside(p), qin = inside(q);
      if (pin) out.push_back(p);
      if (pin != qin) {
        const float dp = (b - a).cross(p - a), dq = (b - a).cross(q - a);
        // One of dp and dq is negative and the other is not, so the divisor cannot be zero.
        out.push_back(p + (q - p) * (dp / (dp - dq)));
      }
    }
    subject = std::move(out);
  }
  if (subject.size() < 3) subject.clear();
  return subject;
}

std::vector<Vec2> TabGlow::sweep_piece(Vec2 size, double t) {
  const double c = std::fmod(t, SWEEP_PERIOD);
  if (c >= SWEEP_TIME) return {};
  const float w = size.x, h = size.y;
  const float p = float(c / SWEEP_TIME);
  // x runs from -h to w + h, which puts the band fully outside at both ends. Halfway across a 200
  // by 40 tab, x is 100 and the band spans 120 to 136 at the top and 80 to 96 at the bottom.
  const float x = -h + p * (w + 2 * h);
  // Wound clockwise on screen, as the tab's shape.
  std::vector<Vec2> band{{x + 0.5f * h, 0}, {x + 0.9f * h, 0}, {x - 0.1f * h, h}, {x - 0.5f * h, h}};
  return clip_convex(std::move(band), tab_shape(size));
}

void TabGlow::_process(double delta) {
  _time += delta;
  queue_redraw();
}

void TabGlow::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  const float w = s.x, h = s.y;
  const Vec2 c = s * 0.5f;
  const float breath = float(0.715 * (0.75 + 0.25 * std::sin(2 * _time)));
  canvas.draw_texture_rect(_bloom, {c - Vec2{0.72f * w, 1.05f * h}, Vec2{1.44f * w, 2.1f * h}}, false,
                           {1, 1, 1, breath});
  const double cyc = std::fmod(_time, SWEEP_PERIOD);
  const auto piece = sweep_piece(s, _time);
  if (!piece.empty()) {
    const float p = float(cyc / SWEEP_TIME);
    // The opacity rises from 0 to 0.36 mid-sweep and falls back, so the band never pops in or out.
    canvas.draw_colored_polygon(piece, {1, 1, 0.96f, float(0.36 * std::sin(std::numbers::pi * p))});
  }
  for (const auto& tw : TWINKLES) TitleArt::draw_twinkle(canvas, tw, s, _time, _bloom, 0.9f, 0.6f, {1, 1, 0.97f, 1});
}

}  // namespace torlune::screens

#include "ui/style_box_flat.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::ui {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using render::Vertex;

void StyleBoxFlat::set_border_width_all(float w) {
  for (float& b : border_width) b = w;
}

void StyleBoxFlat::set_corner_radius_all(float r) {
  for (float& c : corner_radius) c = r;
}

namespace {

// Per-corner elliptical radii (rx, ry).
struct Radii {
  Vec2 r[4];
};

Radii fit_radii(const Rect2& rect, const float radius[4]) {
  Radii out;
  for (int i = 0; i < 4; ++i) out.r[i] = {std::max(0.0f, radius[i]), std::max(0.0f, radius[i])};
  // Two corners on one side may take at most the side's length together.
  float scale = 1.0f;
  auto limit = [&](float a, float b, float len) {
    if (a + b > len && a + b > 0) scale = std::min(scale, len / (a + b));
  };
  limit(out.r[0].x, out.r[1].x, rect.size.x);
  limit(out.r[3].x, out.r[2].x, rect.size.x);
  limit(out.r[0].y, out.r[3].y, rect.size.y);
  limit(out.r[1].y, out.r[2].y, rect.size.y);
  for (auto& r : out.r) r = r * std::max(0.0f, scale);
  return out;
}

std::vector<Vec2> outline(const Rect2& rect, const Radii& radii, int detail) {
  std::vector<Vec2> pts;
  pts.reserve(size_t(4 * (detail + 1)));
  const Vec2 p0 = rect.position, p1 = rect.end();
  // Corner centres and the angle each arc starts at (clockwise in y-down space).
  const Vec2 centres[4] = {{p0.x + radii.r[0].x, p0.y + radii.r[0].y},
                           {p1.x - radii.r[1].x, p0.y + radii.r[1].y},
                           {p1.x - radii.r[2].x, p1.y - radii.r[2].y},
                           {p0.x + radii.r[3].x, p1.y - radii.r[3].y}};
  const float start[4] = {engine::PI, 1.5f * engine::PI, 0.0f, 0.5f * engine::PI};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= detail; ++i) {
      float a = start[c] + 0.5f * engine::PI * float(i) / float(detail);
      pts.push_back({centres[c].x + std::cos(a) * radii.r[c].x, centres[c].y + std::sin(a) * radii.r[c].y});
    }
  }
  return pts;
}

// Fills a convex outline of one colour with a strip of triangles zig-zagging between its two
// halves, across the box's short side: the pixels lit are those a fan from the centre lights
// (the outline's edges are the same and shared edges light each pixel once), but a rasterizer
// gets short, wide triangles instead of long slivers from the centre to every corner point.
void add_fill(std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, const std::vector<Vec2>& pts, Color c,
              bool wide) {
  const auto n = std::uint32_t(pts.size());
  if (n < 3) return;
  const auto base = std::uint32_t(v.size());
  for (auto p : pts) v.push_back({p, {}, c});
  // The outline starts at the left end of the top-left corner: from there the halves pair up
  // left to right; from the top end of the top-right corner, top to bottom.
  const std::uint32_t start = wide ? 0 : n / 4;
  auto at = [&](std::uint32_t k) { return base + (start + k) % n; };
  std::uint32_t lo = 0, hi = n - 1;
  while (hi - lo >= 2) {
    idx.insert(idx.end(), {at(lo), at(lo + 1), at(hi)});
    ++lo;
    if (hi - lo < 2) break;
    idx.insert(idx.end(), {at(lo), at(hi - 1), at(hi)});
    --hi;
  }
}

// A closed band between two outlines with the same number of points.
void add_ring(std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, const std::vector<Vec2>& outer,
              const std::vector<Vec2>& inner, Color outer_c, Color inner_c) {
  if (outer.size() != inner.size() || outer.size() < 3) return;
  auto base = std::uint32_t(v.size());
  auto n = std::uint32_t(outer.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    v.push_back({outer[i], {}, outer_c});
    v.push_back({inner[i], {}, inner_c});
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t j = (i + 1) % n;
    std::uint32_t o0 = base + 2 * i, i0 = o0 + 1, o1 = base + 2 * j, i1 = o1 + 1;
    idx.insert(idx.end(), {o0, o1, i0, i0, o1, i1});
  }
}

// Moves every point of a convex outline away from its centre by `by` along the vertex normal.
std::vector<Vec2> offset_outline(const std::vector<Vec2>& pts, float by) {
  std::vector<Vec2> out(pts.size());
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
    Vec2 e1 = (pts[i] - prev).normalized(), e2 = (next - pts[i]).normalized();
    // Outward normal of a clockwise (y-down) outline is the edge turned left: (y, -x).
    Vec2 n1{e1.y, -e1.x}, n2{e2.y, -e2.x};
    if (e1.length_squared() == 0) n1 = n2;
    if (e2.length_squared() == 0) n2 = n1;
    Vec2 nrm = (n1 + n2).normalized();
    float cos_half = std::max(0.3f, nrm.dot(n1));
    out[i] = pts[i] + nrm * (by / cos_half);
  }
  return out;
}

}  // namespace

std::vector<Vec2> StyleBoxFlat::rounded_outline(const Rect2& rect, const float radius[4], int detail) {
  return outline(rect, fit_radii(rect, radius), std::max(1, detail));
}

void StyleBoxFlat::_draw(render::Canvas& canvas, const Rect2& rect) const {
  if (!rect.has_area()) return;
  const int detail = std::max(1, corner_detail);
  const Radii radii = fit_radii(rect, corner_radius);
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;

  if (shadow_size > 0 && shadow_color.a > 0) {
    Rect2 sr{rect.position + shadow_offset, rect.size};
    auto core = outline(sr, radii, detail);
    add_fill(v, idx, core, shadow_color, sr.size.x >= sr.size.y);
    add_ring(v, idx, offset_outline(core, shadow_size), core, shadow_color.with_alpha(0), shadow_color);
  }

  const bool has_border = (border_width[0] > 0 || border_width[1] > 0 || border_width[2] > 0 || border_width[3] > 0) &&
                          border_color.a > 0;
  auto outer = outline(rect, radii, detail);
  Rect2 in_rect{rect.position + Vec2{border_width[0], border_width[1]},
                rect.size - Vec2{border_width[0] + border_width[2], border_width[1] + border_width[3]}};
  in_rect.size = {std::max(0.0f, in_rect.size.x), std::max(0.0f, in_rect.size.y)};
  Radii in_radii;
  const int side_x[4] = {0, 2, 2, 0}, side_y[4] = {1, 1, 3, 3};
  for (int c = 0; c < 4; ++c)
    in_radii.r[c] = {std::max(0.0f, radii.r[c].x - border_width[side_x[c]]),
                     std::max(0.0f, radii.r[c].y - border_width[side_y[c]])};
  auto inner = outline(in_rect, in_radii, detail);

  if (draw_center && bg_color.a > 0)
    add_fill(v, idx, has_border ? inner : outer, bg_color, rect.size.x >= rect.size.y);
  if (has_border) add_ring(v, idx, outer, inner, border_color, border_color);
  if (anti_aliased && aa_size > 0) {
    Color edge = has_border ? border_color : bg_color;
    if (edge.a > 0 && (has_border || draw_center))
      add_ring(v, idx, offset_outline(outer, aa_size * 0.5f), offset_outline(outer, -aa_size * 0.5f),
               edge.with_alpha(0), edge);
  }
  if (!idx.empty()) canvas.draw_triangles(std::move(v), std::move(idx));
}

}  // namespace torlune::ui

/*
 * Turns a list of gradient stops into triangles with a colour at each vertex and hands them to the
 * canvas in one call. Both drawing functions cut the gradient at the offsets from levels(), sample
 * colours there with at(), and collect geometry in a local MeshOut. Since a cut falls on each
 * stop, a piece whose two ends are fully transparent is clear throughout and is dropped. When no
 * piece remains, the canvas is not called.
 */
#include "render/gradient_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace torlune::render {

namespace {

// Expects stops in ascending offset order; outside their range the first or last colour holds.
// With stops at 0.2 and 0.6, t = 0.3 gives k = 0.25.
Color at(std::span<const GradientStop> stops, float t) {
  if (stops.empty()) return Color::transparent();
  if (t <= stops.front().offset) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].offset) {
      const float span = stops[i].offset - stops[i - 1].offset;
      const float k = span > 0 ? (t - stops[i - 1].offset) / span : 1.0f;
      return stops[i - 1].color.lerp(stops[i].color, k);
    }
  }
  return stops.back().color;
}

// The offsets at which the gradient changes course, from 0 to 1.
std::vector<float> levels(std::span<const GradientStop> stops, int split) {
  std::vector<float> marks{0.0f, 1.0f};
  for (const GradientStop& s : stops) marks.push_back(std::clamp(s.offset, 0.0f, 1.0f));
  std::sort(marks.begin(), marks.end());
  // Duplicates must go, or two equal marks would yield a band of no height or a ring of no width.
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  std::vector<float> out;
  // Each interval contributes its start but not its end, so shared marks appear once and the final
  // 1 is added afterwards. Marks 0, 0.5, 1 with a split of 2 give 0, 0.25, 0.5, 0.75, 1.
  for (size_t i = 0; i + 1 < marks.size(); ++i)
    for (int k = 0; k < split; ++k) out.push_back(marks[i] + (marks[i + 1] - marks[i]) * float(k) / float(split));
  out.push_back(1.0f);
  return out;
}

struct MeshOut {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::uint32_t add(Vec2 p, Color c) {
    vertices.push_back({p, {}, c});
    return std::uint32_t(vertices.size() - 1);
  }
  // Corners must be passed in order around the outline, because the two triangles share the
  // diagonal from a to c.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
  }
};

}  // namespace

void draw_vertical_gradient(Canvas& canvas, const Rect2& rect, std::span<const GradientStop> stops, float cut_below) {
  if (stops.empty() || !rect.has_area()) return;
  MeshOut m;
  // One band per pair of neighbouring stops: exactly linear in y, as the picture is.
  const std::vector<float> ys = levels(stops, 1);
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const float y0 = rect.position.y + rect.size.y * ys[i];
    if (y0 >= cut_below) break;
    float to = ys[i + 1];
    // The cut band is resampled at its new end, so the visible part keeps its slope. With top 100,
    // height 200 and a cut at 250, an end of 1 becomes 0.75.
    if (rect.position.y + rect.size.y * to > cut_below) to = (cut_below - rect.position.y) / rect.size.y;
    const Color top = at(stops, ys[i]), bottom = at(stops, to);
    if (top.a <= 0 && bottom.a <= 0) continue;
    const float y1 = rect.position.y + rect.size.y * to;
    const float x0 = rect.position.x, x1 = rect.end().x;
    m.quad(m.add({x0, y0}, top), m.add({x1, y0}, top), m.add({x1, y1}, bottom), m.add({x0, y1}, bottom));
  }
  if (!m.indices.empty()) canvas.draw_triangles(std::move(m.vertices), std::move(m.indices));
}

void draw_radial_gradient(Canvas& canvas, const Rect2& rect, std::span<const GradientStop> stops, int segments) {
  if (stops.empty() || !rect.has_area()) return;
  // Rounds down to a multiple of 8, with 8 as the least: 50 becomes 48.
  segments = std::max(8, segments / 8 * 8);
  const Vec2 c = rect.position + rect.size * 0.5f, r = rect.size * 0.5f;
  std::vector<Vec2> dir(size_t(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const double a = 2.0 * std::numbers::pi * double(i) / double(segments);
    dir[size_t(i)] = {float(std::cos(a)), float(std::sin(a))};
  }
  auto on_ring = [&](Vec2 d, float t) { return Vec2{c.x + d.x * r.x * t, c.y + d.y * r.y * t}; };

  MeshOut m;
  const std::vector<float> ts = levels(stops, RADIAL_RINGS_PER_STOP);
  for (size_t j = 0; j + 1 < ts.size(); ++j) {
    const Color inner = at(stops, ts[j]), outer = at(stops, ts[j + 1]);
    if (inner.a <= 0 && outer.a <= 0) continue;
    for (int i = 0; i < segments; ++i) {
      const Vec2 d0 = dir[size_t(i)], d1 = dir[size_t(i) + 1];
      const std::uint32_t o0 = m.add(on_ring(d0, ts[j + 1]), outer), o1 = m.add(on_ring(d1, ts[j + 1]), outer);
      // At offset 0 the inner ring shrinks to a point, so one triangle replaces a quad that would
      // have a zero-area half.
      if (ts[j] <= 0) {
        const std::uint32_t centre = m.add(c, inner);
        m.indices.insert(m.indices.end(), {centre, o0, o1});
      } else {
        m.quad(m.add(on_ring(d0, ts[j]), inner), o0, o1, m.add(on_ring(d1, ts[j]), inner));
      }
    }
  }
  // Beyond the ellipse, out to the rectangle's edge, the last stop (each corner is a step, so the
  // quads meet the corners exactly).
  const Color last = stops.back().color;
  if (last.a > 0) {
    for (int i = 0; i < segments; ++i) {
      const Vec2 d0 = dir[size_t(i)], d1 = dir[size_t(i) + 1];
      auto edge = [&](Vec2 d) {
        // Dividing by the larger component pushes the direction out to the unit square. At 45
        // degrees both become 1, which on_ring() maps to the corner.
        const float k = std::max(std::fabs(d.x), std::fabs(d.y));
        return on_ring(Vec2{d.x / k, d.y / k}, 1.0f);
      };
      m.quad(m.add(on_ring(d0, 1.0f), last), m.add(edge(d0), last), m.add(edge(d1), last), m.add(on_ring(d1, 1.0f), last));
    }
  }
  if (!m.indices.empty()) canvas.draw_triangles(std::move(m.vertices), std::move(m.indices));
}

}  // namespace torlune::render

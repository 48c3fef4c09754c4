#include "render/tessellator.hpp"

#include <algorithm>
#include <cmath>

#include "render/canvas.hpp"
#include "render/texture.hpp"

namespace torlune::render {

namespace {

// Miters are cut short at corners whose half turn has a cosine below this (turns over 120 degrees).
constexpr float MITER_LIMIT_COS = 0.5f;

float signed_area(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].cross(p[i]);
  return a * 0.5f;
}

bool point_in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Average scale of the transform, for widths given in local units.
float width_scale(const Transform2D& t) { return std::sqrt(std::fabs(t.determinant())); }

float stroke_width_pixels(const DrawCommand& c) {
  return c.width <= 0 ? 1.0f : c.width * width_scale(c.state.transform);
}

std::uint32_t base_index(const Mesh& m) { return static_cast<std::uint32_t>(m.vertices.size()); }

void add_quad(Mesh& out, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  std::uint32_t i = base_index(out);
  out.vertices.insert(out.vertices.end(), {a, b, c, d});
  out.indices.insert(out.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// Fills a polygon in target pixels; `feather` adds a one-pixel fading rim (antialiasing).
void fill_polygon(std::span<const Vec2> pts, std::span<const Color> colors, std::span<const Vec2> uvs, bool feather,
                  Mesh& out) {
  if (pts.size() < 3) return;
  std::uint32_t base = base_index(out);
  for (size_t i = 0; i < pts.size(); ++i) {
    Color c = colors.size() == pts.size() ? colors[i] : colors[0];
    Vec2 uv = uvs.size() == pts.size() ? uvs[i] : Vec2{};
    out.vertices.push_back({pts[i], uv, c});
  }
  for (std::uint32_t idx : triangulate_polygon(pts)) out.indices.push_back(base + idx);
  if (!feather) return;
  float orient = signed_area(pts) >= 0 ? 1.0f : -1.0f;
  size_t n = pts.size();
  std::uint32_t rim = base_index(out);
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
    Vec2 n0 = (cur - prev).normalized().orthogonal() * -orient, n1 = (next - cur).normalized().orthogonal() * -orient;
    Vec2 m = (n0 + n1).normalized();
    float d = m.dot(n0);
    Vec2 offset = d > 0.2f ? m / d : m;
    Vertex v = out.vertices[base + i];
    v.pos = cur + offset;
    v.color.a = 0;
    out.vertices.push_back(v);
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t j = (i + 1) % n;
    out.indices.insert(out.indices.end(), {base + i, base + j, rim + j, base + i, rim + j, rim + i});
  }
}

std::vector<Vec2> ellipse_points(Vec2 center, Vec2 radii, int count) {
  std::vector<Vec2> p;
  p.reserve(count);
  for (int i = 0; i < count; ++i) {
    float a = engine::TAU * float(i) / float(count);
    p.push_back(center + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
  }
  return p;
}

void transform_points(std::vector<Vec2>& pts, const Transform2D& t) {
  for (Vec2& p : pts) p = t.xform(p);
}

// Textured quad: target rectangle corners (local), source rectangle (texels).
void texture_quad(const DrawCommand& c, const Rect2& dst, const Rect2& src, Color color, Mesh& out) {
  Vec2 ts = c.texture ? c.texture->size() : Vec2{1, 1};
  if (ts.x <= 0 || ts.y <= 0) return;
  Vec2 uv0 = src.position / ts, uv1 = src.end() / ts;
  const Transform2D& t = c.state.transform;
  Vec2 uv_tr{uv1.x, uv0.y}, uv_bl{uv0.x, uv1.y};
  if (c.transpose) std::swap(uv_tr, uv_bl);
  add_quad(out, {t.xform(dst.position), uv0, color}, {t.xform(dst.position + Vec2{dst.size.x, 0}), uv_tr, color},
           {t.xform(dst.end()), uv1, color}, {t.xform(dst.position + Vec2{0, dst.size.y}), uv_bl, color});
}

}  // namespace

std::vector<std::uint32_t> triangulate_polygon(std::span<const Vec2> points) {
  std::vector<std::uint32_t> out;
  const size_t n = points.size();
  if (n < 3) return out;
  std::vector<std::uint32_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = static_cast<std::uint32_t>(i);
  if (signed_area(points) < 0) std::reverse(idx.begin(), idx.end());  // make it counter-clockwise (y up maths)
  out.reserve((n - 2) * 3);
  size_t guard = 0;
  while (idx.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    const size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      std::uint32_t ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      Vec2 a = points[ia], b = points[ib], c = points[ic];
      if ((b - a).cross(c - b) <= 0) continue;  // reflex or collinear corner
      bool contains = false;
      for (size_t k = 0; k < m && !contains; ++k) {
        std::uint32_t ik = idx[k];
        if (ik == ia || ik == ib || ik == ic) continue;
        Vec2 p = points[ik];
        if (p == a || p == b || p == c) continue;
        contains = point_in_triangle(p, a, b, c);
      }
      if (contains) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + std::ptrdiff_t(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple (self-intersecting or degenerate): fan the rest
  }
  if (idx.size() == 3) {
    out.insert(out.end(), {idx[0], idx[1], idx[2]});
  } else {
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
  }
  return out;
}

namespace {

// The triangles of an antialiased stroke whose soft rim fades in its texture coordinates
// (SoftEdge::InCoordinates): one quad a segment out to the rim's outer edges, the fade worked out
// per pixel from the cross position; on straight segments with whole miters it is the fade of
// the bands, whose vertices lie on the same lines, p + offs * half * x. A segment keeps its
// bands, wholly covered in the coordinates (0, 1), where one quad would draw it otherwise: next
// to a corner sharper than the miter limit (its offsets are cut short, and the fade across the
// quad leans), where the quad folds over on itself (a curve turning tighter than the stroke's
// half width, whose overlap would be blended with other weights), or where the alpha changes
// along it (the bands fade it as their triangles split the quad). Triangles come in the order
// of the segments.
void soft_stroke(std::span<const Vec2> pts, std::span<const Color> cols, std::span<const Vec2> offs,
                 std::span<const float> corner, bool closed, float half, float rim, Mesh& out) {
  constexpr std::uint32_t NONE = ~std::uint32_t(0);
  thread_local std::vector<char> quad;  // for each segment: drawn as one quad
  thread_local std::vector<std::uint32_t> soft_at, bands_at;  // each point's first vertex of either kind
  const size_t n = pts.size(), segs = closed ? n : n - 1;
  const float outer = half + rim, share = outer / rim;
  quad.assign(segs, 0);
  for (size_t s = 0; s < segs; ++s) {
    const size_t t = (s + 1) % n;
    const Vec2 along = pts[t] - pts[s], shift = (offs[t] - offs[s]) * outer;
    // Both long sides run the way the segment does.
    quad[s] = corner[s] >= MITER_LIMIT_COS && corner[t] >= MITER_LIMIT_COS && cols[s].a == cols[t].a &&
              (along + shift).dot(along) > 0 && (along - shift).dot(along) > 0;
  }
  soft_at.assign(n, NONE);
  bands_at.assign(n, NONE);
  for (size_t i = 0; i < n; ++i) {
    const bool has_before = closed || i > 0, has_after = i < segs;
    const size_t before = (i + segs - 1) % segs;
    const bool as_quad = (has_before && quad[before]) || (has_after && quad[i]);
    const bool as_bands = (has_before && !quad[before]) || (has_after && !quad[i]);
    const Vec2 a = pts[i];
    const Color ca = cols[i];
    if (as_quad) {
      soft_at[i] = base_index(out);
      out.vertices.push_back({a + offs[i] * outer, {1, share}, ca});
      out.vertices.push_back({a - offs[i] * outer, {-1, share}, ca});
    }
    if (as_bands) {
      bands_at[i] = base_index(out);
      const Color fa = ca.with_alpha(0);
      out.vertices.push_back({a + offs[i] * half, {0, 1}, ca});
      out.vertices.push_back({a - offs[i] * half, {0, 1}, ca});
      out.vertices.push_back({a + offs[i] * outer, {0, 1}, fa});
      out.vertices.push_back({a - offs[i] * outer, {0, 1}, fa});
    }
  }
  for (size_t s = 0; s < segs; ++s) {
    const size_t t = (s + 1) % n;
    if (quad[s]) {
      const std::uint32_t a = soft_at[s], b = soft_at[t];
      out.indices.insert(out.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    } else {
      const std::uint32_t a = bands_at[s], b = bands_at[t];
      out.indices.insert(out.indices.end(), {a, b, b + 1, a, b + 1, a + 1, a + 2, b + 2, b, a + 2, b, a,
                                             a + 1, b + 1, b + 3, a + 1, b + 3, a + 3});
    }
  }
}

}  // namespace

bool stroke_polyline(std::span<const Vec2> pts_in, std::span<const Color> colors, float width, bool closed,
                     bool antialiased, Mesh& out, SoftEdge edge) {
  // Scratch kept between calls: effects stroke hundreds of short arcs a frame.
  thread_local std::vector<Vec2> pts, offs;
  thread_local std::vector<Color> cols;
  thread_local std::vector<float> corner;  // at each point, the cosine of half its turn
  pts.clear();
  cols.clear();
  // Drop repeated points; they have no direction.
  for (size_t i = 0; i < pts_in.size(); ++i) {
    if (!pts.empty() && pts.back().is_equal_approx(pts_in[i], 1e-5f)) continue;
    pts.push_back(pts_in[i]);
    cols.push_back(colors.size() == pts_in.size() ? colors[i] : colors[0]);
  }
  if (closed && pts.size() > 2 && pts.front().is_equal_approx(pts.back(), 1e-5f)) {
    pts.pop_back();
    cols.pop_back();
  }
  const size_t n = pts.size();
  if (n < 2) return antialiased && edge == SoftEdge::InCoordinates;
  if (n == 2) closed = false;
  float half = std::max(width, antialiased ? 1.0f : 0.0f) * 0.5f;
  if (antialiased) half = std::max(half - 0.5f, 0.25f);
  const float rim = antialiased ? 1.0f : 0.0f;

  // Offset direction at every point (miter, limited to twice the half width).
  offs.resize(n);
  corner.resize(n);
  for (size_t i = 0; i < n; ++i) {
    bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
    Vec2 n0, n1;
    if (has_prev) n0 = (pts[i] - pts[(i + n - 1) % n]).normalized().orthogonal();
    if (has_next) n1 = (pts[(i + 1) % n] - pts[i]).normalized().orthogonal();
    if (!has_prev) n0 = n1;
    if (!has_next) n1 = n0;
    Vec2 m = (n0 + n1).normalized();
    float d = m.dot(n0);
    corner[i] = d;
    if (m.length_squared() < 1e-6f) m = n0, d = 1, corner[i] = -1;  // turns right back
    offs[i] = m * (1.0f / std::max(d, MITER_LIMIT_COS));
  }
  const std::uint32_t base = base_index(out);
  const size_t segs = closed ? n : n - 1;
  if (rim > 0 && edge == SoftEdge::InCoordinates) {
    soft_stroke(pts, cols, offs, corner, closed, half, rim, out);
    return true;
  }
  // Neighbouring segments meet at the same offset points, so each point's edge vertices are
  // made once and shared: the core's two edges and, antialiased, the two clear rims outside
  // them. The triangles and their order are those of one quad per band and segment.
  const std::uint32_t per = rim > 0 ? 4 : 2;
  out.vertices.reserve(out.vertices.size() + n * per);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = pts[i];
    const Color ca = cols[i];
    out.vertices.push_back({a + offs[i] * half, {}, ca});
    out.vertices.push_back({a - offs[i] * half, {}, ca});
    if (rim > 0) {
      const Color fa = ca.with_alpha(0);
      out.vertices.push_back({a + offs[i] * (half + rim), {}, fa});
      out.vertices.push_back({a - offs[i] * (half + rim), {}, fa});
    }
  }
  out.indices.reserve(out.indices.size() + segs * (rim > 0 ? 18 : 6));
  for (size_t s = 0; s < segs; ++s) {
    const std::uint32_t a = base + std::uint32_t(s) * per, b = base + std::uint32_t((s + 1) % n) * per;
    // Core: a+, b+, b-, a-.
    out.indices.insert(out.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    if (rim > 0) {
      // Outer rims: a++, b++, b+, a+ and a-, b-, b--, a--.
      out.indices.insert(out.indices.end(), {a + 2, b + 2, b, a + 2, b, a});
      out.indices.insert(out.indices.end(), {a + 1, b + 1, b + 3, a + 1, b + 3, a + 3});
    }
  }
  return false;
}

namespace {

// Answers whether the stroke's rim went into the texture coordinates.
bool tessellate_as(const DrawCommand& c, Mesh& out, SoftEdge edge);

}  // namespace

void tessellate(const DrawCommand& c, Mesh& out) { tessellate_as(c, out, SoftEdge::Bands); }

bool tessellate_soft_edge(const DrawCommand& c, Mesh& out) { return tessellate_as(c, out, SoftEdge::InCoordinates); }

namespace {

bool tessellate_as(const DrawCommand& c, Mesh& out, SoftEdge edge) {
  const Transform2D& t = c.state.transform;
  const Color mod = c.state.modulate;
  const Color col = c.color * mod;
  switch (c.kind) {
    case DrawKind::Line:
    case DrawKind::Polyline: {
      thread_local std::vector<Vec2> pts;
      thread_local std::vector<Color> cols;
      pts.assign(c.points.begin(), c.points.end());
      transform_points(pts, t);
      if (c.colors.empty())
        cols.assign(1, c.color);
      else
        cols.assign(c.colors.begin(), c.colors.end());
      for (Color& k : cols) k = k * mod;
      return stroke_polyline(pts, cols, stroke_width_pixels(c), c.closed, c.antialiased, out, edge);
    }
    case DrawKind::DashedLine: {
      if (c.points.size() < 2) break;
      Vec2 a = c.points[0], b = c.points[1];
      float len = a.distance_to(b);
      Vec2 dir = len > 0 ? (b - a) / len : Vec2{};
      for (float s = 0; s < len; s += c.dash * 2.0f) {
        float e = std::min(s + c.dash, len);
        Vec2 seg[2] = {t.xform(a + dir * s), t.xform(a + dir * e)};
        stroke_polyline(seg, std::span<const Color>(&col, 1), stroke_width_pixels(c), false, false, out);
      }
      break;
    }
    case DrawKind::Arc: {
      thread_local std::vector<Vec2> pts;
      pts.clear();
      pts.reserve(std::size_t(std::max(c.point_count, 0)));
      for (int i = 0; i < c.point_count; ++i) {
        float a = c.start_angle + (c.end_angle - c.start_angle) * float(i) / float(c.point_count - 1);
        pts.push_back(t.xform(c.center + Vec2{std::cos(a), std::sin(a)} * c.radius()));
      }
      bool full = std::fabs(c.end_angle - c.start_angle) >= engine::TAU - 1e-4f;
      return stroke_polyline(pts, std::span<const Color>(&col, 1), stroke_width_pixels(c), full, c.antialiased, out,
                             edge);
    }
    case DrawKind::Circle:
    case DrawKind::Ellipse: {
      int count = c.point_count;
      if (count <= 2) {
        float r = std::max(std::fabs(c.radii.x), std::fabs(c.radii.y)) * std::max(t.x.length(), t.y.length());
        count = circle_point_count(r);
      }
      std::vector<Vec2> pts = ellipse_points(c.center, c.radii, count);
      transform_points(pts, t);
      if (c.filled)
        fill_polygon(pts, std::span<const Color>(&col, 1), {}, c.antialiased, out);
      else
        return stroke_polyline(pts, std::span<const Color>(&col, 1), stroke_width_pixels(c), true, c.antialiased, out,
                               edge);
      break;
    }
    case DrawKind::Rect: {
      const Rect2& r = c.rect;
      std::vector<Vec2> pts = {r.position, r.position + Vec2{r.size.x, 0}, r.end(), r.position + Vec2{0, r.size.y}};
      transform_points(pts, t);
      if (c.filled)
        add_quad(out, {pts[0], {}, col}, {pts[1], {}, col}, {pts[2], {}, col}, {pts[3], {}, col});
      else
        stroke_polyline(pts, std::span<const Color>(&col, 1), stroke_width_pixels(c), true, false, out);
      break;
    }
    case DrawKind::Polygon: {
      std::vector<Vec2> pts = c.points;
      transform_points(pts, t);
      std::vector<Color> cols = c.colors;
      for (Color& k : cols) k = k * mod;
      fill_polygon(pts, cols, c.uvs, false, out);
      break;
    }
    case DrawKind::Triangles: {
      std::uint32_t base = base_index(out);
      for (const Vertex& v : c.vertices) out.vertices.push_back({t.xform(v.pos), v.uv, v.color * mod});
      if (c.indices.empty()) {
        for (std::uint32_t i = 0; i + 2 < c.vertices.size(); i += 3) out.indices.insert(out.indices.end(), {base + i, base + i + 1, base + i + 2});
      } else {
        for (std::uint32_t i : c.indices)
          if (i < c.vertices.size()) out.indices.push_back(base + i);
      }
      break;
    }
    case DrawKind::TextureRect: {
      if (!c.tile || !c.texture || c.texture->width() <= 0 || c.texture->height() <= 0) {
        texture_quad(c, c.rect, c.src, col, out);
        break;
      }
      // Repeat whole texture cells; the last row and column are cut short.
      Vec2 ts = c.texture->size();
      for (float y = 0; y < c.rect.size.y; y += ts.y) {
        for (float x = 0; x < c.rect.size.x; x += ts.x) {
          Vec2 cell{std::min(ts.x, c.rect.size.x - x), std::min(ts.y, c.rect.size.y - y)};
          texture_quad(c, Rect2{c.rect.position + Vec2{x, y}, cell}, Rect2{{0, 0}, cell}, col, out);
        }
      }
      break;
    }
    case DrawKind::NineSliceBox: {
      auto cells = nine_slice_cells(c.rect, c.src, c.nine);
      for (int i = 0; i < 9; ++i) {
        if (i == 4 && !c.nine.draw_center) continue;
        if (!cells[i].dst.has_area() || !cells[i].src.has_area()) continue;
        texture_quad(c, cells[i].dst, cells[i].src, col, out);
      }
      break;
    }
  }
  return false;
}

}  // namespace

}  // namespace torlune::render

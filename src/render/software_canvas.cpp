#include "render/software_canvas.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <cmath>

#include "render/tessellator.hpp"

namespace torlune::render {

namespace {
// A cleared buffer kept between canvases of one thread, so painting many frames in a row neither
// allocates nor clears a whole buffer each time (a canvas clears only what it drew on).
thread_local std::vector<float> t_spare;
}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height) : _w(std::max(width, 0)), _h(std::max(height, 0)) {
  const size_t n = static_cast<size_t>(_w) * _h * 4;
  if (t_spare.size() >= n) {
    _px.swap(t_spare);
  } else {
    _px.assign(n, 0.0f);
  }
}

SoftwareCanvas::~SoftwareCanvas() {
  for (int y = _dirty_y0; y <= _dirty_y1; ++y) {
    float* row = _px.data() + (static_cast<size_t>(y) * _w + _dirty_x0) * 4;
    std::fill(row, row + static_cast<size_t>(_dirty_x1 - _dirty_x0 + 1) * 4, 0.0f);
  }
  if (_px.size() > t_spare.size()) t_spare.swap(_px);
}

void SoftwareCanvas::clear() {
  std::fill(_px.begin(), _px.end(), 0.0f);
  _dirty_x0 = _dirty_y0 = 0;
  _dirty_x1 = _dirty_y1 = -1;
}

void SoftwareCanvas::_touch(int x0, int y0, int x1, int y1) {
  if (_dirty_x1 < _dirty_x0) {
    _dirty_x0 = x0, _dirty_y0 = y0, _dirty_x1 = x1, _dirty_y1 = y1;
    return;
  }
  _dirty_x0 = std::min(_dirty_x0, x0), _dirty_y0 = std::min(_dirty_y0, y0);
  _dirty_x1 = std::max(_dirty_x1, x1), _dirty_y1 = std::max(_dirty_y1, y1);
}

Image SoftwareCanvas::image() const {
  Image out(_w, _h);
  auto& data = out.data();
  auto to8 = [](float v) { return static_cast<std::uint8_t>(v >= 1.0f ? 255 : static_cast<int>(v * 255.0f + 0.5f)); };
  // Only the rows and columns something was drawn on.
  for (int y = _dirty_y0; y <= _dirty_y1; ++y)
  for (size_t i = (static_cast<size_t>(y) * _w + _dirty_x0) * 4, end = (static_cast<size_t>(y) * _w + _dirty_x1 + 1) * 4; i < end; i += 4) {
    const float a = _px[i + 3];
    if (a <= 0.002f) continue;
    const float inv = a >= 1.0f ? 1.0f : 1.0f / a;
    data[i] = to8(_px[i] * inv);
    data[i + 1] = to8(_px[i + 1] * inv);
    data[i + 2] = to8(_px[i + 2] * inv);
    data[i + 3] = to8(a);
  }
  return out;
}

namespace {

// Colour as an affine function of the target position: c(x, y) = c0 + cx * x + cy * y.
struct AffineColor {
  float c0[4], cx[4], cy[4];
};

std::array<float, 4> channels(Color c) { return {c.r, c.g, c.b, c.a}; }

// The affine colour that every point's colour follows, or nullopt when they follow none (then
// the polygon is filled triangle by triangle with interpolated colours).
std::optional<AffineColor> affine_colors(std::span<const Vec2> pts, std::span<const Color> cols) {
  if (pts.size() < 3 || cols.empty()) return std::nullopt;
  AffineColor out{};
  if (cols.size() == 1) {
    const auto c = channels(cols[0]);
    for (int k = 0; k < 4; ++k) out.c0[k] = c[k];
    return out;
  }
  if (cols.size() != pts.size()) return std::nullopt;
  // Three points spanning the polygon: the first, the farthest from it, the farthest from their line.
  size_t b = 0, c = 0;
  float best = -1;
  for (size_t i = 1; i < pts.size(); ++i)
    if (float d = (pts[i] - pts[0]).length_squared(); d > best) best = d, b = i;
  const Vec2 ab = pts[b] - pts[0];
  best = -1;
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vec2 ap = pts[i] - pts[0];
    if (float d = std::fabs(ab.x * ap.y - ab.y * ap.x); d > best) best = d, c = i;
  }
  const Vec2 ac = pts[c] - pts[0];
  const float det = ab.x * ac.y - ab.y * ac.x;
  if (std::fabs(det) < 1e-3f) return std::nullopt;
  const auto c_a = channels(cols[0]), c_b = channels(cols[b]), c_c = channels(cols[c]);
  for (int k = 0; k < 4; ++k) {
    const float db = c_b[k] - c_a[k], dc = c_c[k] - c_a[k];
    out.cx[k] = (db * ac.y - dc * ab.y) / det;
    out.cy[k] = (dc * ab.x - db * ac.x) / det;
    out.c0[k] = c_a[k] - out.cx[k] * pts[0].x - out.cy[k] * pts[0].y;
  }
  for (size_t i = 0; i < pts.size(); ++i) {
    const auto ci = channels(cols[i]);
    for (int k = 0; k < 4; ++k)
      if (std::fabs(out.c0[k] + out.cx[k] * pts[i].x + out.cy[k] * pts[i].y - ci[k]) > 2e-3f) return std::nullopt;
  }
  return out;
}

}  // namespace

// A simple polygon filled row by row (pixel centres, even-odd rule), each pixel once.
void SoftwareCanvas::_fill_polygon(std::span<const Vec2> pts, const float* c0, const float* cx, const float* cy,
                                   BlendMode blend) {
  float miny = pts[0].y, maxy = pts[0].y;
  for (Vec2 p : pts) miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  const int y0 = std::max(0, static_cast<int>(std::floor(miny))), y1 = std::min(_h - 1, static_cast<int>(std::ceil(maxy)));
  float minx = pts[0].x, maxx = pts[0].x;
  for (Vec2 p : pts) minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
  const int x0 = std::max(0, static_cast<int>(std::floor(minx))), x1 = std::min(_w - 1, static_cast<int>(std::ceil(maxx)));
  if (x0 > x1 || y0 > y1) return;
  _touch(x0, y0, x1, y1);
  thread_local std::vector<float> xs;
  for (int y = y0; y <= y1; ++y) {
    const float py = y + 0.5f;
    xs.clear();
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec2 a = pts[j], b = pts[i];
      if ((a.y <= py) == (b.y <= py)) continue;
      xs.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      const int first = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)));
      const int last = std::min(_w - 1, static_cast<int>(std::ceil(xs[k + 1] - 0.5f)) - 1);
      if (first > last) continue;
      float col[4];
      for (int c = 0; c < 4; ++c) col[c] = c0[c] + cx[c] * (first + 0.5f) + cy[c] * py;
      float* row = _px.data() + (static_cast<size_t>(y) * _w + first) * 4;
      for (int x = first; x <= last; ++x, row += 4) {
        const float sa = std::clamp(col[3], 0.0f, 1.0f);
        const float sr = std::max(col[0], 0.0f), sg = std::max(col[1], 0.0f), sb = std::max(col[2], 0.0f);
        for (int c = 0; c < 4; ++c) col[c] += cx[c];
        if (sa <= 0.0f) continue;
        _blend(row, sr, sg, sb, sa, blend);
      }
    }
  }
}

void SoftwareCanvas::submit(DrawCommand&& command) {
  if (command.kind == DrawKind::Polygon && !command.texture && command.points.size() >= 3) {
    thread_local std::vector<Vec2> pts;
    thread_local std::vector<Color> cols;
    pts.clear();
    cols.clear();
    for (Vec2 p : command.points) pts.push_back(command.state.transform.xform(p));
    for (Color c : command.colors) cols.push_back(c * command.state.modulate);
    if (cols.empty()) cols.push_back(command.final_color());
    if (auto affine = affine_colors(pts, cols)) {
      _fill_polygon(pts, affine->c0, affine->cx, affine->cy, command.state.blend);
      return;
    }
  }
  thread_local Mesh mesh;
  mesh.clear();
  tessellate(command, mesh);
  const BlendMode blend = command.state.blend;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    _fill_triangle(mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                   mesh.vertices[mesh.indices[i + 2]], blend);
  }
}

// Pixel centres inside the triangle (top-left rule on shared edges, so neighbouring triangles
// of one shape cover every pixel once); colour by barycentric weights.
void SoftwareCanvas::_fill_triangle(const Vertex& a, const Vertex& b, const Vertex& c, BlendMode blend) {
  const float area = (b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (b.pos.y - a.pos.y) * (c.pos.x - a.pos.x);
  if (std::fabs(area) < 1e-6f) return;
  const float minx = std::min({a.pos.x, b.pos.x, c.pos.x}), maxx = std::max({a.pos.x, b.pos.x, c.pos.x});
  const float miny = std::min({a.pos.y, b.pos.y, c.pos.y}), maxy = std::max({a.pos.y, b.pos.y, c.pos.y});
  const int x0 = std::max(0, static_cast<int>(std::floor(minx))), x1 = std::min(_w - 1, static_cast<int>(std::ceil(maxx)));
  const int y0 = std::max(0, static_cast<int>(std::floor(miny))), y1 = std::min(_h - 1, static_cast<int>(std::ceil(maxy)));
  if (x0 > x1 || y0 > y1) return;
  _touch(x0, y0, x1, y1);
  const float inv = 1.0f / area;
  // Edge function of the edge p->q at point (x, y), scaled to the triangle's area.
  auto edge = [](Vec2 p, Vec2 q, float x, float y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
  auto top_left = [area](Vec2 p, Vec2 q) {
    const float dx = q.x - p.x, dy = q.y - p.y;
    return area > 0 ? (dy < 0 || (dy == 0 && dx > 0)) : (dy > 0 || (dy == 0 && dx < 0));
  };
  const float bias0 = top_left(b.pos, c.pos) ? 0.0f : 1e-7f;
  const float bias1 = top_left(c.pos, a.pos) ? 0.0f : 1e-7f;
  const float bias2 = top_left(a.pos, b.pos) ? 0.0f : 1e-7f;
  // Step of each weight per pixel in x.
  const float d0x = -(c.pos.y - b.pos.y) * inv, d1x = -(a.pos.y - c.pos.y) * inv, d2x = -(b.pos.y - a.pos.y) * inv;
  const float i0x = d0x != 0 ? 1.0f / d0x : 0.0f, i1x = d1x != 0 ? 1.0f / d1x : 0.0f, i2x = d2x != 0 ? 1.0f / d2x : 0.0f;
  const Color ca = a.color, cb = b.color, cc = c.color;
  // Most triangles (strokes, flat parts) have one colour: no interpolation needed.
  const bool flat = ca == cb && cb == cc;
  for (int y = y0; y <= y1; ++y) {
    const float py = y + 0.5f, px0 = x0 + 0.5f;
    float w0 = edge(b.pos, c.pos, px0, py) * inv;
    float w1 = edge(c.pos, a.pos, px0, py) * inv;
    float w2 = edge(a.pos, b.pos, px0, py) * inv;
    // The weights are linear along the row: find the pixels where all three reach their bias,
    // then visit only those.
    float lo = 0, hi = static_cast<float>(x1 - x0);
    auto narrow = [&](float w, float d, float inv_d, float bias) {
      if (d > 0) {
        lo = std::max(lo, std::ceil((bias - w) * inv_d - 1e-3f));
      } else if (d < 0) {
        hi = std::min(hi, std::floor((bias - w) * inv_d + 1e-3f));
      } else if (w < bias) {
        hi = -1;
      }
    };
    narrow(w0, d0x, i0x, bias0);
    narrow(w1, d1x, i1x, bias1);
    narrow(w2, d2x, i2x, bias2);
    if (lo > hi) continue;
    const int first = static_cast<int>(lo), last = static_cast<int>(hi);
    w0 += d0x * first;
    w1 += d1x * first;
    w2 += d2x * first;
    float* row = _px.data() + (static_cast<size_t>(y) * _w + x0 + first) * 4;
    for (int x = first; x <= last; ++x, row += 4, w0 += d0x, w1 += d1x, w2 += d2x) {
      if (w0 < bias0 || w1 < bias1 || w2 < bias2) continue;
      float sa, sr, sg, sb;
      if (flat) {
        sa = std::clamp(ca.a, 0.0f, 1.0f), sr = ca.r, sg = ca.g, sb = ca.b;
      } else {
        sa = std::clamp(ca.a * w0 + cb.a * w1 + cc.a * w2, 0.0f, 1.0f);
        sr = std::max(0.0f, ca.r * w0 + cb.r * w1 + cc.r * w2);
        sg = std::max(0.0f, ca.g * w0 + cb.g * w1 + cc.g * w2);
        sb = std::max(0.0f, ca.b * w0 + cb.b * w1 + cc.b * w2);
      }
      if (sa <= 0.0f) continue;
      _blend(row, sr, sg, sb, sa, blend);
    }
  }
}

void SoftwareCanvas::_blend(float* px, float r, float g, float b, float a, BlendMode blend) {
  if (blend == BlendMode::Add) {
    px[0] = std::min(px[0] + r * a, 1.0f);
    px[1] = std::min(px[1] + g * a, 1.0f);
    px[2] = std::min(px[2] + b * a, 1.0f);
    px[3] = std::min(px[3] + a * 0.5f, 1.0f);
  } else if (a >= 1.0f) {
    px[0] = r, px[1] = g, px[2] = b, px[3] = 1.0f;
  } else {
    const float keep = 1.0f - a;
    px[0] = r * a + px[0] * keep;
    px[1] = g * a + px[1] * keep;
    px[2] = b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
  }
}

}  // namespace torlune::render

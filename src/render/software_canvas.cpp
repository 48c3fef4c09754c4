#include "render/software_canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/tessellator.hpp"

namespace torlune::render {

namespace {
// A cleared buffer kept between canvases of one thread, so painting many frames in a row neither
// allocates nor clears a whole buffer each time (a canvas clears only what it drew on).
thread_local std::vector<float> t_spare;

// One RGBA pixel of four floats with the few operations the fills need: SSE registers where the
// target has them, plain floats elsewhere. Both give the same values, lane by lane, as the
// scalar expressions they stand for (min and max pick as `a < b ? a : b` and `a > b ? a : b`).
#if defined(__SSE2__)
struct F4 {
  __m128 v;
  static F4 load(const float* p) { return {_mm_loadu_ps(p)}; }
  static F4 set(float r, float g, float b, float a) { return {_mm_setr_ps(r, g, b, a)}; }
  static F4 splat(float s) { return {_mm_set1_ps(s)}; }
  void store(float* p) const { _mm_storeu_ps(p, v); }
  float alpha() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3))); }
  // (a, a, a, w): the alpha in the colour lanes, `w` in the alpha lane.
  F4 alpha_times(float w) const {
    const __m128 a = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
    return {_mm_shuffle_ps(a, _mm_unpackhi_ps(a, _mm_set1_ps(w)), _MM_SHUFFLE(3, 2, 1, 0))};
  }
  friend F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
  friend F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
  friend F4 min(F4 a, F4 b) { return {_mm_min_ps(a.v, b.v)}; }
  friend F4 max(F4 a, F4 b) { return {_mm_max_ps(a.v, b.v)}; }
};
#else
struct F4 {
  float v[4];
  static F4 load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
  static F4 set(float r, float g, float b, float a) { return {{r, g, b, a}}; }
  static F4 splat(float s) { return {{s, s, s, s}}; }
  void store(float* p) const { p[0] = v[0], p[1] = v[1], p[2] = v[2], p[3] = v[3]; }
  float alpha() const { return v[3]; }
  F4 alpha_times(float w) const { return {{v[3], v[3], v[3], w}}; }
  template <class Op>
  static F4 each(F4 a, F4 b, Op op) { return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}}; }
  friend F4 operator+(F4 a, F4 b) { return each(a, b, [](float x, float y) { return x + y; }); }
  friend F4 operator*(F4 a, F4 b) { return each(a, b, [](float x, float y) { return x * y; }); }
  friend F4 min(F4 a, F4 b) { return each(a, b, [](float x, float y) { return x < y ? x : y; }); }
  friend F4 max(F4 a, F4 b) { return each(a, b, [](float x, float y) { return x > y ? x : y; }); }
};
#endif

// A source colour as blended: colour lanes at least 0, alpha in 0..1.
F4 clamp_source(F4 c) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  return min(max(c, F4::splat(0.0f)), F4::set(inf, inf, inf, 1.0f));
}

// ceil and floor of a float for the row and span bounds (no library call on targets without a
// rounding instruction); values too large to hold a fraction are already whole.
float ceil_of(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return v;
  const float t = static_cast<float>(static_cast<int>(v));
  return t < v ? t + 1.0f : t;
}
float floor_of(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return v;
  const float t = static_cast<float>(static_cast<int>(v));
  return t > v ? t - 1.0f : t;
}

// Straight RGBA8 from premultiplied float rows: values at or above 1 give 255, the rest round to
// nearest; nearly clear pixels stay as they are in `out` (clear). With `clear` (the source's own
// buffer), the source pixels are zeroed as they are read.
void convert_span(const float* src, std::uint8_t* out, size_t floats, float* clear) {
  size_t i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, with the same operations as the loop below: one division for the
  // four alphas, none for a group with no pixel to show.
  const __m128 one = _mm_set1_ps(1.0f), k255 = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
  const __m128 threshold = _mm_set1_ps(0.002f), zero = _mm_setzero_ps();
  for (; i + 16 <= floats; i += 16) {
    __m128 p[4];
    for (int k = 0; k < 4; ++k) p[k] = _mm_loadu_ps(src + i + 4 * k);
    if (clear)
      for (int k = 0; k < 4; ++k) _mm_storeu_ps(clear + i + 4 * k, zero);
    const __m128 a = _mm_movehl_ps(_mm_unpackhi_ps(p[2], p[3]), _mm_unpackhi_ps(p[0], p[1]));  // a0 a1 a2 a3
    const __m128 shown = _mm_cmpgt_ps(a, threshold);
    if (_mm_movemask_ps(shown) == 0) continue;
    const __m128 opaque = _mm_cmpge_ps(a, one);
    const __m128 inv = _mm_and_ps(shown, _mm_or_ps(_mm_and_ps(opaque, one), _mm_andnot_ps(opaque, _mm_div_ps(one, a))));
    const __m128 keep = _mm_and_ps(shown, one);  // the alpha lane's factor: 1, or 0 when not shown
    __m128i q[4];
    auto pixel = [&](int k, __m128 f) {
      // (inv, inv, inv, keep) of pixel k, applied to its colour.
      const __m128 m = _mm_shuffle_ps(f, f, _MM_SHUFFLE(2, 0, 0, 0));
      q[k] = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_mul_ps(p[k], m), one), k255), half));
    };
    pixel(0, _mm_shuffle_ps(inv, keep, _MM_SHUFFLE(0, 0, 0, 0)));
    pixel(1, _mm_shuffle_ps(inv, keep, _MM_SHUFFLE(1, 1, 1, 1)));
    pixel(2, _mm_shuffle_ps(inv, keep, _MM_SHUFFLE(2, 2, 2, 2)));
    pixel(3, _mm_shuffle_ps(inv, keep, _MM_SHUFFLE(3, 3, 3, 3)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3])));
  }
#endif
  auto to8 = [](float v) { return static_cast<std::uint8_t>(static_cast<int>(std::min(v, 1.0f) * 255.0f + 0.5f)); };
  for (; i < floats; i += 4) {
    const float r = src[i], g = src[i + 1], b = src[i + 2], a = src[i + 3];
    if (clear) std::fill(clear + i, clear + i + 4, 0.0f);
    if (a <= 0.002f) continue;
    const float inv = a >= 1.0f ? 1.0f : 1.0f / a;
    out[i] = to8(r * inv);
    out[i + 1] = to8(g * inv);
    out[i + 2] = to8(b * inv);
    out[i + 3] = to8(a);
  }
}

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
  clear();
  if (_px.size() > t_spare.size()) t_spare.swap(_px);
}

void SoftwareCanvas::clear() {
  for (int y = _dirty_y0; y <= _dirty_y1; ++y) {
    float* row = _px.data() + (static_cast<size_t>(y) * _w + _dirty_x0) * 4;
    std::fill(row, row + static_cast<size_t>(_dirty_x1 - _dirty_x0 + 1) * 4, 0.0f);
  }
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

PixelRect SoftwareCanvas::drawn_bounds() const {
  if (_dirty_x1 < _dirty_x0) return {};
  return {_dirty_x0, _dirty_y0, _dirty_x1 - _dirty_x0 + 1, _dirty_y1 - _dirty_y0 + 1};
}

Image SoftwareCanvas::_picture(PixelRect r, float* clear) const {
  Image out(r.w, r.h);
  // Only the rows and columns something was drawn on.
  const int x0 = std::max(r.x, _dirty_x0), x1 = std::min(r.x + r.w - 1, _dirty_x1);
  const int y0 = std::max(r.y, _dirty_y0), y1 = std::min(r.y + r.h - 1, _dirty_y1);
  if (x0 > x1) return out;
  for (int y = y0; y <= y1; ++y) {
    const size_t at = (static_cast<size_t>(y) * _w + x0) * 4;
    std::uint8_t* to = out.data().data() + (static_cast<size_t>(y - r.y) * r.w + (x0 - r.x)) * 4;
    convert_span(_px.data() + at, to, static_cast<size_t>(x1 - x0 + 1) * 4, clear ? clear + at : nullptr);
  }
  return out;
}

Image SoftwareCanvas::image() const { return _picture({0, 0, _w, _h}, nullptr); }

Image SoftwareCanvas::take_image() { return take_image({0, 0, _w, _h}); }

Image SoftwareCanvas::take_image(PixelRect region) {
  Image out = _picture(region, _px.data());
  // Reading cleared what the region holds; what was drawn outside it is cleared here.
  const PixelRect d = drawn_bounds();
  if (d.x < region.x || d.y < region.y || d.x + d.w > region.x + region.w || d.y + d.h > region.y + region.h) clear();
  _dirty_x0 = _dirty_y0 = 0;
  _dirty_x1 = _dirty_y1 = -1;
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

namespace {

// A source colour onto a premultiplied target pixel (Mix: ordinary alpha blending; Add: colour
// times alpha added, alpha raised by half of it). `s` is clamped (clamp_source), `a` its alpha.
template <BlendMode B>
inline void blend_px(float* px, F4 s, float a) {
  if constexpr (B == BlendMode::Add) {
    min(F4::load(px) + s * s.alpha_times(0.5f), F4::splat(1.0f)).store(px);
  } else if (a >= 1.0f) {
    s.store(px);
  } else {
    (s * s.alpha_times(1.0f) + F4::load(px) * F4::splat(1.0f - a)).store(px);
  }
}

// `n` pixels of one clamped colour (its products are worked out once, to the same values).
template <BlendMode B>
inline void blend_run(float* px, int n, F4 s) {
  const float a = s.alpha();
  if (a <= 0.0f || n <= 0) return;
  float* const end = px + static_cast<size_t>(n) * 4;
  if constexpr (B == BlendMode::Add) {
    const F4 add = s * s.alpha_times(0.5f), one = F4::splat(1.0f);
    for (; px != end; px += 4) min(F4::load(px) + add, one).store(px);
  } else if (a >= 1.0f) {
    for (; px != end; px += 4) s.store(px);
  } else {
    const F4 pre = s * s.alpha_times(1.0f), keep = F4::splat(1.0f - a);
    for (; px != end; px += 4) (pre + F4::load(px) * keep).store(px);
  }
}

// `n` pixels whose colour starts at `col` and steps by `dx` per pixel.
template <BlendMode B>
inline void affine_run(float* px, int n, F4 col, F4 dx) {
  if constexpr (B == BlendMode::Mix) {
    // The usual case: a gradient of one opaque alpha, stored as it goes.
    if (dx.alpha() == 0.0f && clamp_source(col).alpha() >= 1.0f) {
      for (float* const end = px + static_cast<size_t>(n) * 4; px != end; px += 4) {
        clamp_source(col).store(px);
        col = col + dx;
      }
      return;
    }
  }
  for (int i = 0; i < n; ++i, px += 4) {
    const F4 s = clamp_source(col);
    col = col + dx;
    if (const float a = s.alpha(); a > 0.0f) blend_px<B>(px, s, a);
  }
}

// An edge of a polygon as it was given (from `a` to `b`), with the rows it crosses: those whose
// centre py has lo <= py < hi.
struct PolyEdge {
  Vec2 a, b;
  float lo, hi;
  // Where the edge crosses the row centre py.
  float x_at(float py) const { return a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y); }
};

}  // namespace

// A simple polygon filled row by row (pixel centres, even-odd rule), each pixel once. The edges
// are sorted by their top, so each row looks only at the edges crossing it.
template <BlendMode B>
void SoftwareCanvas::_fill_polygon(std::span<const Vec2> pts, const float* c0, const float* cx, const float* cy) {
  float miny = pts[0].y, maxy = pts[0].y;
  for (Vec2 p : pts) miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  const int y0 = std::max(0, static_cast<int>(std::floor(miny))), y1 = std::min(_h - 1, static_cast<int>(std::ceil(maxy)));
  float minx = pts[0].x, maxx = pts[0].x;
  for (Vec2 p : pts) minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
  const int x0 = std::max(0, static_cast<int>(std::floor(minx))), x1 = std::min(_w - 1, static_cast<int>(std::ceil(maxx)));
  if (x0 > x1 || y0 > y1) return;
  _touch(x0, y0, x1, y1);
  thread_local std::vector<PolyEdge> edges;
  thread_local std::vector<std::uint32_t> active;
  thread_local std::vector<float> xs;
  edges.clear();
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec2 a = pts[j], b = pts[i];
    if (a.y != b.y) edges.push_back({a, b, std::min(a.y, b.y), std::max(a.y, b.y)});
  }
  std::sort(edges.begin(), edges.end(), [](const PolyEdge& l, const PolyEdge& r) { return l.lo < r.lo; });
  const F4 dx = F4::set(cx[0], cx[1], cx[2], cx[3]);
  const bool flat_x = cx[0] == 0 && cx[1] == 0 && cx[2] == 0 && cx[3] == 0;
  // Span ends are clamped to just outside the canvas before rounding, so far-off points stay
  // in the integer range; the clamp changes no pixel.
  const float xlim = static_cast<float>(_w) + 1.0f;
  active.resize(edges.size());
  xs.resize(edges.size());
  size_t next = 0, live = 0;  // edges added so far; active[0, live) cross the current row
  for (int y = y0; y <= y1; ++y) {
    const float py = y + 0.5f;
    while (next < edges.size() && edges[next].lo <= py) active[live++] = static_cast<std::uint32_t>(next++);
    for (size_t k = 0; k < live;) {
      if (py < edges[active[k]].hi) {
        ++k;
      } else {
        active[k] = active[--live];
      }
    }
    if (live < 2) continue;
    // The crossings in order (most rows of most shapes have two).
    for (size_t k = 0; k < live; ++k) {
      const float x = edges[active[k]].x_at(py);
      size_t at = k;
      for (; at > 0 && xs[at - 1] > x; --at) xs[at] = xs[at - 1];
      xs[at] = x;
    }
    for (size_t k = 0; k + 1 < live; k += 2) {
      const int first = std::max(0, static_cast<int>(ceil_of(std::clamp(xs[k] - 0.5f, -1.0f, xlim))));
      const int last = std::min(_w - 1, static_cast<int>(ceil_of(std::clamp(xs[k + 1] - 0.5f, -1.0f, xlim))) - 1);
      if (first > last) continue;
      float col[4];
      for (int c = 0; c < 4; ++c) col[c] = c0[c] + cx[c] * (first + 0.5f) + cy[c] * py;
      float* row = _px.data() + (static_cast<size_t>(y) * _w + first) * 4;
      const F4 start = F4::set(col[0], col[1], col[2], col[3]);
      if (flat_x) {
        blend_run<B>(row, last - first + 1, clamp_source(start));
      } else {
        affine_run<B>(row, last - first + 1, start, dx);
      }
    }
  }
}

void SoftwareCanvas::submit(DrawCommand&& command) {
  if (command.state.blend == BlendMode::Add) {
    _draw<BlendMode::Add>(command);
  } else {
    _draw<BlendMode::Mix>(command);
  }
}

template <BlendMode B>
void SoftwareCanvas::_draw(DrawCommand& command) {
  if (command.kind == DrawKind::Polygon && !command.texture && command.points.size() >= 3) {
    thread_local std::vector<Vec2> pts;
    thread_local std::vector<Color> cols;
    pts.clear();
    cols.clear();
    for (Vec2 p : command.points) pts.push_back(command.state.transform.xform(p));
    for (Color c : command.colors) cols.push_back(c * command.state.modulate);
    if (cols.empty()) cols.push_back(command.final_color());
    if (auto affine = affine_colors(pts, cols)) {
      _fill_polygon<B>(pts, affine->c0, affine->cx, affine->cy);
      return;
    }
  }
  thread_local Mesh mesh;
  mesh.clear();
  tessellate(command, mesh);
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    _fill_triangle<B>(mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                      mesh.vertices[mesh.indices[i + 2]]);
  }
}

// Pixel centres inside the triangle (top-left rule on shared edges, so neighbouring triangles
// of one shape cover every pixel once); colour by barycentric weights.
template <BlendMode B>
void SoftwareCanvas::_fill_triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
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
  const F4 ca = F4::set(a.color.r, a.color.g, a.color.b, a.color.a);
  const F4 cb = F4::set(b.color.r, b.color.g, b.color.b, b.color.a);
  const F4 cc = F4::set(c.color.r, c.color.g, c.color.b, c.color.a);
  // Most triangles (strokes, flat parts) have one colour: no interpolation needed.
  const bool flat = a.color == b.color && b.color == c.color;
  const F4 flat_colour = F4::set(a.color.r, a.color.g, a.color.b, std::clamp(a.color.a, 0.0f, 1.0f));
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
        lo = std::max(lo, ceil_of((bias - w) * inv_d - 1e-3f));
      } else if (d < 0) {
        hi = std::min(hi, floor_of((bias - w) * inv_d + 1e-3f));
      } else if (w < bias) {
        hi = -1;
      }
    };
    narrow(w0, d0x, i0x, bias0);
    narrow(w1, d1x, i1x, bias1);
    narrow(w2, d2x, i2x, bias2);
    if (lo > hi) continue;
    int x = static_cast<int>(lo);
    const int last = static_cast<int>(hi);
    w0 += d0x * x;
    w1 += d1x * x;
    w2 += d2x * x;
    // Each weight steps by a constant, so the pixels passing all three tests are one run: skip
    // to its start, then go on while they pass.
    auto outside = [&] { return w0 < bias0 || w1 < bias1 || w2 < bias2; };
    for (; x <= last && outside(); ++x) w0 += d0x, w1 += d1x, w2 += d2x;
    float* row = _px.data() + (static_cast<size_t>(y) * _w + x0 + x) * 4;
    if (flat) {
      const int start = x;
      for (; x <= last && !outside(); ++x) w0 += d0x, w1 += d1x, w2 += d2x;
      blend_run<B>(row, x - start, flat_colour);
      continue;
    }
    for (; x <= last && !outside(); ++x, row += 4, w0 += d0x, w1 += d1x, w2 += d2x) {
      const F4 s = clamp_source(ca * F4::splat(w0) + cb * F4::splat(w1) + cc * F4::splat(w2));
      if (const float sa = s.alpha(); sa > 0.0f) blend_px<B>(row, s, sa);
    }
  }
}

}  // namespace torlune::render

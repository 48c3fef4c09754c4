#include "render/software_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "render/tessellator.hpp"

namespace torlune::render {

SoftwareCanvas::SoftwareCanvas(int width, int height)
    : _w(std::max(width, 0)), _h(std::max(height, 0)), _px(static_cast<size_t>(_w) * _h * 4, 0.0f) {}

void SoftwareCanvas::clear() { std::fill(_px.begin(), _px.end(), 0.0f); }

Image SoftwareCanvas::image() const {
  Image out(_w, _h);
  auto& data = out.data();
  for (size_t i = 0; i < _px.size(); i += 4) {
    const float a = std::clamp(_px[i + 3], 0.0f, 1.0f);
    if (a <= 0.0f) continue;
    const float inv = 1.0f / a;
    data[i] = Color::to8(_px[i] * inv);
    data[i + 1] = Color::to8(_px[i + 1] * inv);
    data[i + 2] = Color::to8(_px[i + 2] * inv);
    data[i + 3] = Color::to8(a);
  }
  return out;
}

void SoftwareCanvas::submit(DrawCommand&& command) {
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
  const Color ca = a.color, cb = b.color, cc = c.color;
  for (int y = y0; y <= y1; ++y) {
    const float py = y + 0.5f, px0 = x0 + 0.5f;
    float w0 = edge(b.pos, c.pos, px0, py) * inv;
    float w1 = edge(c.pos, a.pos, px0, py) * inv;
    float w2 = edge(a.pos, b.pos, px0, py) * inv;
    // The weights are linear along the row: find the pixels where all three reach their bias,
    // then visit only those.
    float lo = 0, hi = static_cast<float>(x1 - x0);
    auto narrow = [&](float w, float d, float bias) {
      if (d > 0) {
        lo = std::max(lo, std::ceil((bias - w) / d - 1e-4f));
      } else if (d < 0) {
        hi = std::min(hi, std::floor((bias - w) / d + 1e-4f));
      } else if (w < bias) {
        hi = -1;
      }
    };
    narrow(w0, d0x, bias0);
    narrow(w1, d1x, bias1);
    narrow(w2, d2x, bias2);
    if (lo > hi) continue;
    const int first = static_cast<int>(lo), last = static_cast<int>(hi);
    w0 += d0x * first;
    w1 += d1x * first;
    w2 += d2x * first;
    float* row = _px.data() + (static_cast<size_t>(y) * _w + x0 + first) * 4;
    for (int x = first; x <= last; ++x, row += 4, w0 += d0x, w1 += d1x, w2 += d2x) {
      if (w0 < bias0 || w1 < bias1 || w2 < bias2) continue;
      const float sa = std::clamp(ca.a * w0 + cb.a * w1 + cc.a * w2, 0.0f, 1.0f);
      if (sa <= 0.0f) continue;
      const float sr = std::max(0.0f, ca.r * w0 + cb.r * w1 + cc.r * w2);
      const float sg = std::max(0.0f, ca.g * w0 + cb.g * w1 + cc.g * w2);
      const float sb = std::max(0.0f, ca.b * w0 + cb.b * w1 + cc.b * w2);
      if (blend == BlendMode::Add) {
        row[0] = std::min(row[0] + sr * sa, 1.0f);
        row[1] = std::min(row[1] + sg * sa, 1.0f);
        row[2] = std::min(row[2] + sb * sa, 1.0f);
        row[3] = std::min(row[3] + sa * 0.5f, 1.0f);
      } else {
        const float keep = 1.0f - sa;
        row[0] = sr * sa + row[0] * keep;
        row[1] = sg * sa + row[1] * keep;
        row[2] = sb * sa + row[2] * keep;
        row[3] = sa + row[3] * keep;
      }
    }
  }
}

}  // namespace torlune::render

#pragma once
// A CPU back end of the drawing API: every command is tessellated exactly as the GL back end
// does it and its triangles are filled into a picture in memory (colour interpolated across
// each triangle, so per-point colours give gradients; antialiased strokes keep their feather).
// Used to paint pictures in code (generated stand-in art) without a GL context. Blending: Mix
// and Add; textures, materials and clips are not sampled. A polygon whose point colours follow
// one linear gradient (or one colour) is filled row by row instead of by triangles.
#include <span>
#include <vector>

#include "render/canvas.hpp"
#include "render/image.hpp"

namespace torlune::render {

class SoftwareCanvas : public Canvas {
 public:
  SoftwareCanvas(int width, int height);
  ~SoftwareCanvas() override;
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  int width() const { return _w; }
  int height() const { return _h; }
  // Back to fully transparent.
  void clear();
  // The picture so far (straight alpha).
  Image image() const;

 protected:
  void submit(DrawCommand&& command) override;

 private:
  void _fill_triangle(const Vertex& a, const Vertex& b, const Vertex& c, BlendMode blend);
  void _fill_polygon(std::span<const Vec2> pts, const float* c0, const float* cx, const float* cy, BlendMode blend);
  static void _blend(float* px, float r, float g, float b, float a, BlendMode blend);

  void _touch(int x0, int y0, int x1, int y1);

  int _w, _h;
  int _dirty_x0 = 0, _dirty_y0 = 0, _dirty_x1 = -1, _dirty_y1 = -1;  // drawn-on pixels, inclusive
  std::vector<float> _px;  // premultiplied RGBA, top row first
};

}  // namespace torlune::render

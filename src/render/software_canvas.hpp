#pragma once
// A CPU back end of the drawing API: every command is tessellated exactly as the GL back end
// does it and its triangles are filled into a picture in memory (colour interpolated across
// each triangle, so per-point colours give gradients; antialiased strokes keep their feather).
// Used to paint pictures in code (generated stand-in art) without a GL context. Blending: Mix
// and Add; textures, materials and clips are not sampled.
#include <vector>

#include "render/canvas.hpp"
#include "render/image.hpp"

namespace torlune::render {

class SoftwareCanvas : public Canvas {
 public:
  SoftwareCanvas(int width, int height);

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

  int _w, _h;
  std::vector<float> _px;  // premultiplied RGBA, top row first
};

}  // namespace torlune::render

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
  // The picture so far, leaving the canvas clear (cheaper than image() then clear()).
  Image take_image();
  // The part of the picture inside `region` (which may reach past the canvas: the rest is
  // clear), leaving the whole canvas clear.
  Image take_image(PixelRect region);
  // A rectangle holding every pixel drawn on since the canvas was last clear (the shapes'
  // bounds rounded outward, so at most a pixel more on each side); empty when none was.
  PixelRect drawn_bounds() const;

 protected:
  void submit(DrawCommand&& command) override;

 private:
  template <BlendMode B> void _draw(DrawCommand& command);
  template <BlendMode B> void _fill_triangle(const Vertex& a, const Vertex& b, const Vertex& c);
  template <BlendMode B> void _fill_polygon(std::span<const Vec2> pts, const float* c0, const float* cx, const float* cy);

  void _touch(int x0, int y0, int x1, int y1);
  Image _picture(PixelRect region, float* clear) const;

  int _w, _h;
  int _dirty_x0 = 0, _dirty_y0 = 0, _dirty_x1 = -1, _dirty_y1 = -1;  // drawn-on pixels, inclusive
  std::vector<float> _px;  // premultiplied RGBA, top row first
};

}  // namespace torlune::render

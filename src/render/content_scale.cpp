/*
 * Works out where the canvas lands in the drawable and at what scale; window_to_canvas runs that
 * mapping backwards for pointer positions.
 */
#include "render/content_scale.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::render {

ContentScale ContentScale::compute(Vec2 reference, Vec2 drawable, StretchAspect aspect) {
  ContentScale cs;
  // An empty size leaves scale at 1, so window_to_canvas has no zero to divide by.
  if (reference.x <= 0 || reference.y <= 0 || drawable.x <= 0 || drawable.y <= 0) {
    cs.viewport = Rect2{{0, 0}, drawable};
    cs.canvas_size = reference;
    return cs;
  }
  // The smaller ratio makes the whole reference fit: 1152x648 in 1920x1200 gives min(1.667, 1.852)
  // = 1.667, so Keep draws 1920x1080 at y 60 and Expand grows the canvas to 1152x720.
  float k = std::min(drawable.x / reference.x, drawable.y / reference.y);
  switch (aspect) {
    case StretchAspect::Ignore:
      cs.viewport = Rect2{{0, 0}, drawable};
      cs.canvas_size = reference;
      cs.scale = drawable / reference;
      break;
    case StretchAspect::Keep: {
      Vec2 size = reference * k;
      // Whole pixels so the picture is not resampled at a half-pixel offset.
      Vec2 pos = ((drawable - size) * 0.5f).floor();
      cs.viewport = Rect2{pos, size};
      cs.canvas_size = reference;
      cs.scale = {k, k};
      break;
    }
    case StretchAspect::Expand:
      cs.viewport = Rect2{{0, 0}, drawable};
      cs.canvas_size = drawable / k;
      cs.scale = {k, k};
      break;
  }
  return cs;
}

Vec2 ContentScale::window_to_canvas(Vec2 point, Vec2 window, Vec2 drawable) const {
  Vec2 dpi{window.x > 0 ? drawable.x / window.x : 1.0f, window.y > 0 ? drawable.y / window.y : 1.0f};
  Vec2 px = point * dpi;
  return (px - viewport.position) / scale;
}

}  // namespace torlune::render

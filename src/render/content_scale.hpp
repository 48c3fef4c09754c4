#pragma once
// Fitting the fixed reference canvas (1152x648) into a window of any size.
#include "render/render_types.hpp"

namespace torlune::render {

enum class StretchAspect : std::uint8_t {
  Ignore,  // the reference fills the window, distorted
  Keep,    // uniform scale, bars on the longer sides
  Expand,  // uniform scale, the canvas grows along the longer side (no bars)
};

struct ContentScale {
  Rect2 viewport;     // in drawable pixels, y down
  Vec2 canvas_size;   // canvas units visible in the viewport
  Vec2 scale{1, 1};   // drawable pixels per canvas unit

  static ContentScale compute(Vec2 reference, Vec2 drawable, StretchAspect aspect);
  // A point in window coordinates (SDL pointer events) to canvas units. `window` and `drawable`
  // differ on HiDPI screens.
  Vec2 window_to_canvas(Vec2 point, Vec2 window, Vec2 drawable) const;
};

}  // namespace torlune::render

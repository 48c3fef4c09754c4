/*
 * Tessellates the kept commands afresh on each call, in recording order.
 */
#include "render/recording_canvas.hpp"

namespace torlune::render {

Mesh RecordingCanvas::mesh() const {
  Mesh m;
  for (const DrawCommand& c : _commands) tessellate(c, m);
  return m;
}

}  // namespace torlune::render

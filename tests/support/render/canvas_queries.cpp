/*
 * Picks commands out of a recording canvas and finds where their geometry lands after the recorded
 * transform.
 */
#include "render/canvas_queries.hpp"

namespace torlune::test {

// The pointers refer to commands held by the canvas, so use them before it is changed or
// destroyed.
std::vector<const render::DrawCommand*> commands_of(const render::RecordingCanvas& canvas, render::DrawKind kind) {
  std::vector<const render::DrawCommand*> out;
  for (const auto& c : canvas.commands())
    if (c.kind == kind) out.push_back(&c);
  return out;
}

render::Vec2 target_center(const render::DrawCommand& c) {
  using render::DrawKind;
  render::Vec2 local;
  switch (c.kind) {
    case DrawKind::Arc:
    case DrawKind::Circle:
    case DrawKind::Ellipse: local = c.center; break;
    case DrawKind::Rect:
    case DrawKind::TextureRect:
    case DrawKind::NineSliceBox: local = c.rect.center(); break;
    default: {
      for (auto p : c.points) local += p;
      for (const auto& v : c.vertices) local += v.pos;
      size_t n = c.points.size() + c.vertices.size();
      // A command without points or vertices keeps the local origin instead of dividing by zero.
      if (n) local = local / float(n);
    }
  }
  return c.state.transform.xform(local);
}

}  // namespace torlune::test

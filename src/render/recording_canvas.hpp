#pragma once
// Canvas back end that keeps every command. Tests read commands() to check geometry without
// pixels; mesh() tessellates them exactly as the GL back end would.
#include <vector>

#include "render/canvas.hpp"
#include "render/tessellator.hpp"

namespace torlune::render {

class RecordingCanvas : public Canvas {
 public:
  const std::vector<DrawCommand>& commands() const { return _commands; }
  void clear() { _commands.clear(); }
  // Triangles of every recorded command, in target pixels with final colours.
  Mesh mesh() const;
  // The pixel scale the recording will be shown at (text is rasterised for it).
  void set_surface_scale(Vec2 scale) { _surface_scale = scale; }
  Vec2 surface_scale() const override { return _surface_scale; }

 protected:
  void submit(DrawCommand&& command) override { _commands.push_back(std::move(command)); }

 private:
  std::vector<DrawCommand> _commands;
  Vec2 _surface_scale{1, 1};
};

}  // namespace torlune::render

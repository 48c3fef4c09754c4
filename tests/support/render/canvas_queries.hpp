#pragma once
// Small queries over a recording canvas, for readable geometry tests.
#include <vector>

#include "render/recording_canvas.hpp"

namespace torlune::test {

// Commands of one kind, in drawing order.
std::vector<const render::DrawCommand*> commands_of(const render::RecordingCanvas& canvas, render::DrawKind kind);

// Centre of the command's geometry in target pixels (circles, ellipses, arcs: the centre; rects
// and textures: the rectangle's centre; lines and polygons: the mean of the points).
render::Vec2 target_center(const render::DrawCommand& command);

}  // namespace torlune::test

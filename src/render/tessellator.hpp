#pragma once
// Turns draw commands into triangles in target pixels with their final colours (the caller's
// colour times the state's modulate) and texture coordinates in 0..1.
#include <cstdint>
#include <span>
#include <vector>

#include "render/draw_command.hpp"

namespace torlune::render {

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  void clear() {
    vertices.clear();
    indices.clear();
  }
};

// Appends the triangles of `command` to `out`.
void tessellate(const DrawCommand& command, Mesh& out);

// Ear-clipping triangulation of a simple polygon (either winding, convex or concave).
// Returns indices into `points`, three per triangle; fewer than 3 points give none. Collinear
// and degenerate inputs fall back to a fan so nothing is lost.
std::vector<std::uint32_t> triangulate_polygon(std::span<const Vec2> points);

// Stroke of a polyline already in target pixels; `width` in pixels, feathered by one pixel when
// antialiased. `colors` has one colour or one per point.
void stroke_polyline(std::span<const Vec2> points, std::span<const Color> colors, float width, bool closed,
                     bool antialiased, Mesh& out);

}  // namespace torlune::render

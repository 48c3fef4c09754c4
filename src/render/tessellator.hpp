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

// How the soft rim of an antialiased stroke is made. `Bands`: clear bands of triangles along both
// sides of the core. `InCoordinates`: one quad a segment reaching to the rim's outer edges, whose
// vertices carry in their texture coordinates the cross position (x: -1 and +1 at the two outer
// edges) and the whole half width over the rim's (y); a fragment's cover is then
// clamp((1 - |x|) * y, 0, 1), the fade the bands give, worked out for each pixel. Its vertices
// hold the stroke's own colours, so a program must apply that cover to draw it. Segments that a
// quad would draw otherwise than their bands (next to a very sharp corner, folding over on a
// tight curve, changing alpha) keep their bands, with the coordinates (0, 1): wholly covered.
enum class SoftEdge { Bands, InCoordinates };

// Appends the triangles of `command` as tessellate() does, but an antialiased stroke (line,
// polyline, arc, circle or ellipse outline) with its soft rim in the texture coordinates (see
// SoftEdge); answers whether it did.
bool tessellate_soft_edge(const DrawCommand& command, Mesh& out);

// Ear-clipping triangulation of a simple polygon (either winding, convex or concave).
// Returns indices into `points`, three per triangle; fewer than 3 points give none. Collinear
// and degenerate inputs fall back to a fan so nothing is lost.
std::vector<std::uint32_t> triangulate_polygon(std::span<const Vec2> points);

// Stroke of a polyline already in target pixels; `width` in pixels, feathered by one pixel when
// antialiased. `colors` has one colour or one per point. Answers whether the rim went into the
// texture coordinates (asked for, and antialiased).
bool stroke_polyline(std::span<const Vec2> points, std::span<const Color> colors, float width, bool closed,
                     bool antialiased, Mesh& out, SoftEdge edge = SoftEdge::Bands);

}  // namespace torlune::render

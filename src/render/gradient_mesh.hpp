#pragma once
// Gradients drawn as coloured meshes rather than as stretched gradient pictures. The colours are
// interpolated per vertex, so a software rasterizer shades them without a texture fetch, and the
// parts a gradient leaves fully transparent are not drawn at all (a vignette's clear middle, a
// glow's clear corners). Leaving those out changes nothing under Mix or Add blending, which is
// how gradients are drawn; do not use them under Multiply.
// On llvmpipe what a gradient costs is the pixels it covers: drawing the same rings with far fewer,
// wider pieces costs the same, and working a radial ramp out per pixel in a shader (few wide
// pieces, no texture) costs more than these interpolated rings.
#include <span>

#include "render/canvas.hpp"
#include "render/image.hpp"

namespace torlune::render {

// Angle steps of a radial gradient (a multiple of 8, so the four corner directions are steps).
inline constexpr int RADIAL_SEGMENTS = 48;
// Rings between two neighbouring stops.
inline constexpr int RADIAL_RINGS_PER_STOP = 1;

// Offset 0 at the rectangle's top edge, 1 at its bottom edge (each band exactly linear). Rows
// below `cut_below` (canvas units) are left out, for a gradient partly hidden behind something.
void draw_vertical_gradient(Canvas& canvas, const Rect2& rect, std::span<const GradientStop> stops,
                            float cut_below = 1e9f);

// Offset 0 at the rectangle's centre, 1 on the ellipse inscribed in it; the corners beyond the
// ellipse take the last stop, as a radial gradient picture clamps them. Between stops the rings
// are split finely enough that the screen-space interpolation follows the radius.
void draw_radial_gradient(Canvas& canvas, const Rect2& rect, std::span<const GradientStop> stops,
                          int segments = RADIAL_SEGMENTS);

}  // namespace torlune::render

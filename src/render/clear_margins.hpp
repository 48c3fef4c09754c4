#pragma once
// Pictures drawn without their clear margins. A figure's frame, an icon or a stand-in picture is
// often a small drawing in a larger clear square, and a rasterizer fills the whole square: every
// texel read, every pixel blended with nothing. Where the blending leaves a clear pixel as it was
// (mixed or added), the rectangle is cut to the part of the picture that holds anything, with
// the filter's reach around it (and the outline's, for pictures drawn with the outline shader),
// keeping each pixel's place in the picture, so what is drawn does not change.
#include "render/draw_command.hpp"
#include "render/image.hpp"

namespace torlune::render {

// The smallest rectangle holding every texel of `image` that is not clear (empty when all are).
PixelRect visible_bounds(const Image& image);

// Cuts a recorded picture rectangle to its visible part; false when the command is left as it
// was (another kind, tiled or turned, a shader of its own, a blend that changes clear pixels, a
// picture read through mipmaps or without CPU pixels, a wholly clear picture, or nothing to cut).
// A drawn part that holds nothing visible leaves an empty rectangle.
bool trim_clear_margins(DrawCommand& command);

}  // namespace torlune::render

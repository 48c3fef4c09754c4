#pragma once
// The outline shader, with its search cut to where it can find something. The shared outline
// shader (Shader::outline) looks for opaque texels around every fragment: 32 filtered reads on two
// circles, for every pixel the picture covers, most of them far from the figure or inside it. A
// software rasterizer pays that on the CPU for each figure on screen, every frame. Where the
// reads land depends only on the picture and the width, so for each picture a band is worked out
// once: the texels with a non-clear texel within the reads' reach (and a margin for the
// filter's taps). The banded shader reads the band first and does the 32 reads only inside it and
// where the picture is not opaque. Everywhere else their answer could not change the pixel: away
// from the band every read finds nothing, and over an opaque texel the figure covers the line.
// So the banded shader draws exactly what the outline shader draws.
//
// `band_outline` swaps a recorded command drawn with the outline material for one drawn with the
// banded material of its picture (CanvasItem does so for every item's drawing). It does so only
// for pictures with CPU pixels, read without mipmaps (a mipmap level reaches further). A band's
// own pixels go once its GL copy holds them (they are worked out again from the picture when
// read). The GL back end then runs either shader over a picture once while its drawing stays
// the same and copies what it drew (`GlCanvas`, kept outlines).
#include <cstdint>

#include "render/draw_command.hpp"
#include "render/image.hpp"
#include "render/material.hpp"
#include "render/texture.hpp"

namespace torlune::render {

// The band of `picture` for an outline `width_texels` wide: white with alpha 255 on every texel
// that has a non-clear texel within ceil(width) + 3 texels (along both axes), clear elsewhere.
Image outline_band(const Image& picture, float width_texels);

// The outline shader with its reads gated by `outline_band` (the band picture, whose GL copy
// holds its alpha alone, read as red); its other parameters are the outline shader's.
std::shared_ptr<Shader> banded_outline_shader();

// Swaps the command's outline material for the banded one of its picture; false (the command as
// it was) when the command does not use the outline shader or its picture cannot be banded.
bool band_outline(DrawCommand& command);

// Pictures banded so far whose picture is still alive (for tests and benchmarks).
std::size_t banded_outline_count();

}  // namespace torlune::render

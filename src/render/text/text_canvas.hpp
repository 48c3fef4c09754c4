#pragma once
// Draws laid-out text on a Canvas: glyph atlas pages become textures (white, coverage in alpha,
// re-uploaded when a page gains glyphs) and consecutive quads of one page go out as one triangle
// list. Shadows, then outlines, then fills, then underlines.
#include "render/canvas.hpp"
#include "render/text/text_layout.hpp"
#include "render/text/text_quads.hpp"

namespace torlune::render {

void draw_text(Canvas& canvas, const TextLayout& layout, Vec2 position, const TextDrawOptions& options = {});

// The texture that shows one page of an atlas, refreshed when the page changed.
TexturePtr glyph_page_texture(GlyphAtlas& atlas, int page);

}  // namespace torlune::render

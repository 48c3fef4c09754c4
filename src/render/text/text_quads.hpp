#pragma once
// What drawing a laid-out text means, independent of the back end: a list of quads, each a region
// of a glyph atlas page (or a solid box for underlines) placed at a position in a colour, in
// drawing order: shadows, then outlines, then fills, so outlines never cover a neighbour's fill.
#include <cstdint>
#include <vector>

#include "render/text/glyph_atlas.hpp"
#include "render/text/text_layout.hpp"

namespace torlune::render {

struct TextDrawOptions {
    Color modulate{1, 1, 1, 1};  // multiplies every colour
    Color shadow_color{0, 0, 0, 0};  // no shadow while alpha is 0
    float shadow_x = 1, shadow_y = 1;
    int shadow_outline_size = 0;  // the shadow is drawn from outline glyphs of this width when > 0
    double time = 0;              // seconds, for the rainbow effect
    long visible_chars = -1;      // code points to show (-1: all); cut at grapheme boundaries
    // Target pixels per layout unit: glyphs are rasterised at the size they reach the screen, so
    // text stays sharp when the canvas is scaled up or down. 0: taken by draw_text from the canvas
    // transform and the surface's scale, 1 for text_quads.
    float oversample = 0;
};

struct TextQuad {
    GlyphAtlas* atlas = nullptr;  // null: a solid box
    int page = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // source region in the page, pixels
    float x = 0, y = 0, w = 0, h = 0;    // destination
    Color color;
};

// Quads for a layout drawn with its box's top-left corner at (x, y), in layout units. Rasterises
// the glyphs that the atlases do not hold yet.
std::vector<TextQuad> text_quads(const TextLayout& layout, float x, float y, const TextDrawOptions& options = {});

// Blends the quads into an RGBA8 buffer (straight alpha), for images made on the CPU. The quads
// must come from text_quads with an oversample of 1 (one texel per pixel).
void blit_text_quads(const std::vector<TextQuad>& quads, std::uint8_t* rgba, int width, int height, int stride);

}  // namespace torlune::render

#pragma once
// Turns a range of UTF-8 text into positioned glyphs with HarfBuzz. The range is split into runs by
// the face that covers each grapheme cluster (a Latin face, then a Thai face, ...), and each run is
// shaped with the whole text as context. Variation settings (spacing, stretch, emboldening) are
// applied to the advances here; the atlas applies them to the bitmaps.
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/text/font.hpp"

struct hb_buffer_t;

namespace torlune::render {

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;  // byte offset of the glyph's cluster in the text
    std::uint16_t face = 0;     // index into the font's chain
    float advance = 0;          // pixels
    float x_offset = 0;
    float y_offset = 0;         // pixels, up is positive
};

// What the atlas needs to draw a glyph in a given look.
struct RasterLook {
    float embolden = 0;  // total emboldening, 1/16 of the size
    float slant = 0;
    float stretch = 1;
    GlyphRaster raster(int size, float outline_px = 0) const;
};

class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // The look of `font` with bold and italic applied (bold uses the companion when there is one:
    // `font_for` returns it).
    static const Font& font_for(const Font& font, bool bold);
    static RasterLook look_for(const Font& font, bool bold, bool italic);

    // Shapes text[begin, end) and appends the glyphs in logical order. `graphemes` are the cluster
    // boundaries of the whole text (from grapheme_boundaries).
    void shape(std::string_view text, size_t begin, size_t end, const std::vector<size_t>& graphemes,
               const Font& font, int size, const RasterLook& look, std::vector<ShapedGlyph>& out);

    // Width of one line of text in one font, without wrapping.
    static float measure(std::string_view text, const Font& font, int size, bool bold = false);

private:
    hb_buffer_t* _buffer;
};

}  // namespace torlune::render

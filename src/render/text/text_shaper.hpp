#pragma once
// Turns a range of UTF-8 text into positioned glyphs with HarfBuzz. The range is split into runs by
// the face that covers each grapheme cluster (a Latin face, then a Thai face, ...), and each run is
// shaped on its own; results are cached per face and run text. Variation settings (spacing,
// stretch, emboldening) are applied to the advances here; the atlas applies them to the bitmaps.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

    // The calling thread's shaper (the layout uses it).
    static TextShaper& for_thread();

    // Runs shaped so far are kept (in font units, so every size shares them); the cache is
    // emptied when it holds this many.
    static constexpr size_t CACHE_LIMIT = 4096;
    size_t cached_runs() const { return _cache.size(); }
    void clear_cache() { _cache.clear(); }

private:
    // One shaped glyph in font units; cluster relative to the run's start.
    struct UnitGlyph {
        std::uint32_t glyph, cluster;
        std::int32_t x_advance, x_offset, y_offset;
    };
    const std::vector<UnitGlyph>& _shape_run(const FontFace& face, std::string_view text, size_t begin, size_t end);

    hb_buffer_t* _buffer;
    std::unordered_map<std::string, std::vector<UnitGlyph>> _cache;  // key: face id + run text
};

}  // namespace torlune::render

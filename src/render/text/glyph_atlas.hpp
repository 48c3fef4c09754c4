#pragma once
// Rasterised glyphs of one face at one pixel size and raster setting, packed into 8-bit coverage
// pages. Pages only grow; `version` changes whenever a page gains glyphs, so the drawing side
// re-uploads the texture only then. A page starts a few shelves tall and doubles its height as
// glyphs reach below it (up to PAGE_SIZE): most faces and sizes hold one title or button label,
// and a full square page for each would cost a megabyte or more of pixels apiece.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/text/shelf_packer.hpp"

struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace torlune::render {

// What a glyph bitmap depends on besides the glyph: quantised so that it can key a map.
struct GlyphRaster {
    int size = 16;       // pixels per em
    int embolden = 0;    // extra stroke width, 1/64 px
    int slant = 0;       // shear x per y, 1/1024
    int stretch = 1024;  // horizontal scale, 1/1024
    int outline = 0;     // how far an outline glyph reaches beyond the fill, 1/64 px (0: the fill)
    auto operator<=>(const GlyphRaster&) const = default;
};

struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space)
    int x = 0, y = 0, w = 0, h = 0;
    int left = 0;  // bitmap's left edge right of the pen
    int top = 0;   // bitmap's top edge above the baseline
};

struct AtlasPage {
    int width = 0;
    int height = 0;  // grows (rows are added at the bottom; what is stored never moves)
    std::vector<std::uint8_t> alpha;  // width * height coverage values
    std::uint64_t version = 0;
    // Rows written since the page's picture was last brought up to date ([dirty_top, dirty_bottom)).
    int dirty_top = 0;
    int dirty_bottom = 0;
};

class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 512;
    // The height a new page starts at.
    static constexpr int FIRST_PAGE_HEIGHT = 64;

    GlyphAtlas(const std::vector<unsigned char>& font_data, GlyphRaster raster);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Horizontal sub-pixel steps a glyph can be rasterised at.
    static constexpr int PHASES = 4;

    // The glyph with its outline moved right by `phase` / PHASES of a pixel (0 to PHASES - 1).
    const AtlasGlyph& glyph(std::uint32_t glyph_id, int phase = 0);
    const std::vector<AtlasPage>& pages() const { return _pages; }
    // The picture of `page` has caught up with its rows: nothing is dirty any more.
    void clear_dirty(int page);
    const GlyphRaster& raster() const { return _raster; }
    // Unique for the run, so a texture cache can key on it.
    std::uint64_t id() const { return _id; }

private:
    AtlasGlyph _rasterise(std::uint32_t glyph_id, int phase);
    AtlasGlyph _store(const std::uint8_t* src, int w, int h, int pitch, int left, int top);

    GlyphRaster _raster;
    std::uint64_t _id;
    FT_FaceRec_* _face = nullptr;
    FT_StrokerRec_* _stroker = nullptr;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;  // glyph id and phase
    std::vector<AtlasPage> _pages;
    std::vector<ShelfPacker> _packers;
};

}  // namespace torlune::render

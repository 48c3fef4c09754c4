/*
 * Draws glyphs through FreeType on first request and packs their coverage into pages. glyph()
 * looks in the map first; on a miss _rasterise shapes the outline (embolden, shear and stretch,
 * sub-pixel shift, then stroke) and _store copies the bitmap into a page and marks the rows
 * written. The drawing side reads pages(), uploads the dirty rows and calls clear_dirty. The font
 * bytes given to the constructor are not copied, so they must outlive the atlas.
 */
#include "render/text/glyph_atlas.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "render/text/ft_library.hpp"
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

namespace torlune::render {
namespace {
std::atomic<std::uint64_t> next_atlas_id{1};
}

GlyphAtlas::GlyphAtlas(const std::vector<unsigned char>& font_data, GlyphRaster raster)
    : _raster(raster), _id(next_atlas_id++) {
    FT_Library lib = ft_library();
    if (!lib) return;
    FT_Face face = nullptr;
    // On failure _face stays null, and _rasterise then answers each request with an empty glyph.
    if (FT_New_Memory_Face(lib, font_data.data(), static_cast<FT_Long>(font_data.size()), 0, &face) != 0) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(raster.size > 0 ? raster.size : 1));
    _face = face;
    if (raster.outline > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(lib, &stroker) == 0) {
            // A stroke of this radius around the contour: the band outside the fill is `outline` wide.
            FT_Stroker_Set(stroker, raster.outline, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            _stroker = stroker;
        }
    }
}

GlyphAtlas::~GlyphAtlas() {
    // The stroker and the face both belong to the shared FreeType library, which itself is left
    // open.
    if (_stroker) FT_Stroker_Done(_stroker);
    if (_face) FT_Done_Face(_face);
}

const AtlasGlyph& GlyphAtlas::glyph(std::uint32_t glyph_id, int phase) {
    phase = std::clamp(phase, 0, PHASES - 1);
    // The phase takes the low 8 bits: glyph 5 at phase 2 has key 5 * 256 + 2 = 1282.
    const std::uint64_t key = (static_cast<std::uint64_t>(glyph_id) << 8) | static_cast<std::uint64_t>(phase);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    // Empty results are stored too, so a space is not rasterised again. The reference returned
    // stays valid as the map grows, because unordered_map does not move its elements.
    return _glyphs.emplace(key, _rasterise(glyph_id, phase)).first->second;
}

AtlasGlyph GlyphAtlas::_rasterise(std::uint32_t glyph_id, int phase) {
    if (!_face) return {};
    // Embedded bitmaps are refused because the changes below need an outline.
    if (FT_Load_Glyph(_face, glyph_id, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return {};
    FT_GlyphSlot slot = _face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &slot->outline;
        if (_raster.embolden > 0) FT_Outline_EmboldenXY(outline, _raster.embolden, _raster.embolden / 2);
        // FreeType's matrix is 16.16 fixed point, so 1/1024 units are multiplied by 64: a stretch
        // of 1024 becomes 65536, which is 1.0. The vertical scale stays at 1.0.
        if (_raster.slant != 0 || _raster.stretch != 1024) {
            FT_Matrix m;
            m.xx = static_cast<FT_Fixed>(_raster.stretch) * 64;
            m.xy = static_cast<FT_Fixed>(_raster.slant) * 64;
            m.yx = 0;
            m.yy = 0x10000;
            FT_Outline_Transform(outline, &m);
        }
        // Outline coordinates are in 1/64 px: phase 2 of 4 moves the outline by 2 * 64 / 4 = 32,
        // half a pixel.
        if (phase > 0) FT_Outline_Translate(outline, phase * 64 / PHASES, 0);
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return {};
    if (_stroker && glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Glyph_Stroke(&glyph, _stroker, 1);
    AtlasGlyph out;
    // The last argument makes FreeType free the outline glyph once it is replaced by the bitmap.
    // If the conversion fails, `glyph` is still the outline, so the release below is right in
    // either case.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bm = bg->bitmap;
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            out = _store(bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch, bg->left,
                         bg->top);
        }
    }
    FT_Done_Glyph(glyph);
    return out;
}

void GlyphAtlas::clear_dirty(int page) {
    // Also takes in the page -1 of a glyph with nothing to draw.
    if (page < 0 || page >= static_cast<int>(_pages.size())) return;
    _pages[static_cast<size_t>(page)].dirty_top = 0;
    _pages[static_cast<size_t>(page)].dirty_bottom = 0;
}

AtlasGlyph GlyphAtlas::_store(const std::uint8_t* src, int w, int h, int pitch, int left, int top) {
    if (w > PAGE_SIZE - 2 || h > PAGE_SIZE - 2) return {};  // absurd sizes are not drawn
    // Each spot holds the glyph with a clear texel on every side: one before it (added below)
    // and the packer's padding after it, so a glyph at a page's right or bottom end still has
    // its clear texel inside the page (the samplers clamp to the edge, and would repeat the
    // glyph's own last column into a text drawn off the pixel grid).
    const int pw = w + 1, ph = h + 1;
    std::optional<ShelfPacker::Spot> spot;
    int page = static_cast<int>(_packers.size()) - 1;
    // Just the newest page is tried; room left in earlier pages is not looked at again.
    if (page >= 0) spot = _packers[page].insert(pw, ph);
    if (!spot) {
        _packers.emplace_back(PAGE_SIZE, PAGE_SIZE, 1);
        AtlasPage p;
        p.width = PAGE_SIZE;
        p.height = FIRST_PAGE_HEIGHT;
        p.alpha.assign(static_cast<size_t>(PAGE_SIZE) * FIRST_PAGE_HEIGHT, 0);
        _pages.push_back(std::move(p));
        page = static_cast<int>(_packers.size()) - 1;
        spot = _packers[page].insert(pw, ph);
        if (!spot) return {};
    }
    const int x = spot->x + 1;
    const int y = spot->y + 1;
    AtlasPage& p = _pages[page];
    // The extra row is the clear texel below the glyph. With y = 60 and h = 20, 81 rows are needed
    // and a 64-row page grows to 128.
    if (y + h + 1 > p.height) {
        int grown = p.height;
        while (grown < y + h + 1) grown *= 2;
        p.height = std::min(grown, PAGE_SIZE);
        // The width stays the same, so adding rows at the end leaves the stored glyphs at their
        // offsets.
        p.alpha.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    }
    for (int row = 0; row < h; ++row) {
        // A negative pitch means the rows lie bottom up in memory, so they are read from the last
        // to the first to store the top row first.
        const std::uint8_t* s = pitch >= 0 ? src + row * pitch : src + (h - 1 - row) * (-pitch);
        std::memcpy(&p.alpha[static_cast<size_t>(y + row) * p.width + x], s, static_cast<size_t>(w));
    }
    ++p.version;
    // An empty range means nothing is waiting for upload, so it starts afresh; otherwise it widens
    // to cover both the old and the new rows.
    if (p.dirty_bottom <= p.dirty_top) {
        p.dirty_top = y;
        p.dirty_bottom = y + h;
    } else {
        p.dirty_top = std::min(p.dirty_top, y);
        p.dirty_bottom = std::max(p.dirty_bottom, y + h);
    }
    return {page, x, y, w, h, left, top};
}

}  // namespace torlune::render

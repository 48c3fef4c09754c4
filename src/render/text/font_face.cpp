/*
 * Turns font bytes into a face ready for shaping and drawing. from_file reads the bytes and hands
 * them to from_memory, which unpacks WOFF, lets HarfBuzz open the result and keeps the vertical
 * extents in font units for metrics to scale. HarfBuzz and the glyph atlases read the font
 * straight from _data, so that buffer must not change or move while the face lives.
 */
#include "render/text/font_face.hpp"

#include <hb.h>

#include <atomic>

#include "core/log.hpp"
#include "render/text/woff_decoder.hpp"
#include "render/vfs.hpp"

namespace torlune::render {

std::shared_ptr<FontFace> FontFace::from_memory(std::vector<unsigned char> data, std::string name) {
    if (is_woff(data)) {
        auto sfnt = woff_to_sfnt(data);
        if (!sfnt) return nullptr;
        data = std::move(*sfnt);
    }
    if (data.size() < 12) return nullptr;
    static std::atomic<std::uint64_t> next_id{1};
    std::shared_ptr<FontFace> face(new FontFace());
    face->_id = next_id++;
    face->_name = std::move(name);
    face->_data = std::move(data);
    // HarfBuzz does not copy bytes given as read-only, so the blob has to point into the face's
    // own _data, after the move above.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(face->_data.data()),
                                     static_cast<unsigned>(face->_data.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* hb_face = hb_face_create(blob, 0);
    // Gives up this function's reference alone; the HarfBuzz face holds its own on the blob, as
    // the font later does on the face.
    hb_blob_destroy(blob);
    // HarfBuzz answers unusable bytes with an empty face instead of null, so a glyph count of zero
    // is the sign of failure.
    if (hb_face_get_glyph_count(hb_face) == 0) {
        hb_face_destroy(hb_face);
        return nullptr;
    }
    face->_upem = static_cast<int>(hb_face_get_upem(hb_face));
    face->_hb_font = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    hb_font_extents_t ext{};
    if (hb_font_get_h_extents(face->_hb_font, &ext)) {
        face->_ascent_units = static_cast<float>(ext.ascender);
        // HarfBuzz counts a descender below the baseline as negative; Metrics wants it positive,
        // so -250 becomes 250.
        face->_descent_units = static_cast<float>(-ext.descender);
        face->_gap_units = static_cast<float>(ext.line_gap);
    } else {
        face->_ascent_units = 0.8f * face->_upem;
        face->_descent_units = 0.2f * face->_upem;
    }
    return face;
}

std::shared_ptr<FontFace> FontFace::from_file(const std::filesystem::path& path) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return nullptr;
    auto face = from_memory(std::move(*bytes), path.filename().string());
    if (!face) core::log_warn("font: not a font file: " + path.string());
    return face;
}

FontFace::~FontFace() {
    _atlases.clear();
    if (_hb_font) hb_font_destroy(_hb_font);
}

bool FontFace::has_glyph(char32_t cp) const {
    hb_codepoint_t gid = 0;
    // Glyph 0 is the missing-glyph box and does not count as having the character.
    return hb_font_get_nominal_glyph(_hb_font, cp, &gid) && gid != 0;
}

FontFace::Metrics FontFace::metrics(int px) const {
    // With 1000 units per em, an ascent of 800 units at 20 px gives 16 px.
    const float k = static_cast<float>(px) / static_cast<float>(_upem);
    return {_ascent_units * k, _descent_units * k, _gap_units * k};
}

GlyphAtlas& FontFace::atlas(const GlyphRaster& raster) {
    auto& slot = _atlases[raster];
    if (!slot) slot = std::make_unique<GlyphAtlas>(_data, raster);
    return *slot;
}

}  // namespace torlune::render

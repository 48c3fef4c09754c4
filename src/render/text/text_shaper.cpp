/*
 * Turns a byte range of UTF-8 text into positioned glyphs with HarfBuzz. The range is split into
 * runs that share a face of the font's fallback chain, each run is shaped in font units, and the
 * result is then scaled to the asked size and given spacing. Because the shaped runs are
 * independent of size, they are cached and reused across sizes. The HarfBuzz buffer and the cache
 * belong to the shaper object and are changed by every uncached run, which is why for_thread()
 * hands each thread its own.
 */
#include "render/text/text_shaper.hpp"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "render/text/text_boundaries.hpp"

namespace torlune::render {
namespace {

// Spaces that take the font's space spacing and may stay in the face of the run before them. Tabs
// are handled apart in shape(), and the zero-width space U+200B is outside the range.
bool is_space(char32_t c) { return c == U' ' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }

// Decodes one UTF-8 code point at text[i], advancing i.
char32_t decode_at(std::string_view text, size_t& i) {
    // The leading bits give the length: for C3 A9, 0xC3 means two bytes and the result is 0x03 <<
    // 6 | 0x29 = U+00E9. A stray or cut-off lead byte counts as one byte with its own value, so
    // the index always advances. i must be inside the text.
    const auto b0 = static_cast<unsigned char>(text[i]);
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 1;
    if (i + len > text.size()) len = 1;
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += len;
    return cp;
}

}  // namespace

// Converts the look to whole numbers: embolden and outline in 1/64 pixel, slant and stretch in
// 1/1024. Embolden is given in pixels at size 16, so 0.5 at size 32 is one pixel, stored as 64.
GlyphRaster RasterLook::raster(int size, float outline_px) const {
    GlyphRaster r;
    r.size = size;
    r.embolden = static_cast<int>(std::lround(embolden * size / 16.0f * 64.0f));
    r.slant = static_cast<int>(std::lround(slant * 1024.0f));
    r.stretch = static_cast<int>(std::lround(stretch * 1024.0f));
    r.outline = static_cast<int>(std::lround(outline_px * 64.0f));
    return r;
}

TextShaper::TextShaper() : _buffer(hb_buffer_create()) {}

TextShaper& TextShaper::for_thread() {
    thread_local TextShaper shaper;
    return shaper;
}
TextShaper::~TextShaper() { hb_buffer_destroy(_buffer); }

const Font& TextShaper::font_for(const Font& font, bool bold) {
    return bold && font.bold() ? *font.bold() : font;
}

// Takes the original font, not the result of font_for(): synthetic bold is added only when that
// font has no bold companion. The other settings come from the font actually used.
RasterLook TextShaper::look_for(const Font& font, bool bold, bool italic) {
    const Font& f = font_for(font, bold);
    RasterLook look;
    look.embolden = f.settings().embolden + (bold && !font.bold() ? Font::SYNTHETIC_BOLD : 0.0f);
    look.slant = f.settings().slant + (italic ? Font::SYNTHETIC_ITALIC : 0.0f);
    look.stretch = f.settings().stretch > 0 ? f.settings().stretch : 1.0f;
    return look;
}

// Appends to out without clearing it. Clusters are byte offsets in the whole text, not in the
// range. graphemes must be ascending, as it is searched by halving, and font must already be the
// bold companion where one is wanted, since its faces and spacing are used as they are.
void TextShaper::shape(std::string_view text, size_t begin, size_t end, const std::vector<size_t>& graphemes,
                       const Font& font, int size, const RasterLook& look, std::vector<ShapedGlyph>& out) {
    if (begin >= end || font.faces().empty()) return;
    const FontSettings& fs = font.settings();
    const float embolden_px = look.embolden * size / 16.0f;

    // Itemise: one run per stretch of clusters drawn by the same face. A space keeps the face of
    // the run it is in, so "ผู้ น้ำ" stays one run in the Thai face.
    auto first = std::lower_bound(graphemes.begin(), graphemes.end(), begin);
    std::u32string cluster;
    size_t run_start = begin;
    // -1 until the first cluster is seen; that first flush covers an empty stretch and emits
    // nothing. A run whose face is still negative is drawn with face 0.
    int run_face = -1;
    auto flush = [&](size_t run_end) {
        if (run_end <= run_start) return;
        const FontFace& face = *font.faces()[static_cast<size_t>(std::max(run_face, 0))];
        const auto& glyphs = _shape_run(face, text, run_start, run_end);
        // Font units to pixels: at size 16 with 1000 units per em, an advance of 500 becomes 8.
        // Stretch applies to horizontal values only.
        const float k = static_cast<float>(size) / static_cast<float>(face.units_per_em());
        const float kx = k * look.stretch;
        for (const UnitGlyph& ug : glyphs) {
            ShapedGlyph sg;
            sg.glyph = ug.glyph;
            // The run was shaped on its own with clusters counted from 0, so its start is added
            // back. run_start may therefore move on only after this loop.
            sg.cluster = static_cast<std::uint32_t>(run_start + ug.cluster);
            sg.face = static_cast<std::uint16_t>(std::max(run_face, 0));
            sg.advance = ug.x_advance * kx;
            sg.x_offset = ug.x_offset * kx;
            sg.y_offset = ug.y_offset * k;
            size_t ci = sg.cluster;
            const char32_t ch = ci < text.size() ? decode_at(text, ci) : 0;
            if (ch == U'\t' || ch == U'\r' || (ch < 0x20 && ch != 0)) {
                // Control characters have no glyph: a tab is four spaces wide, the rest nothing.
                hb_codepoint_t space = 0;
                hb_position_t space_adv = 0;
                if (hb_font_get_nominal_glyph(face.hb_font(), ' ', &space)) {
                    space_adv = hb_font_get_glyph_h_advance(face.hb_font(), space);
                }
                sg.glyph = space;
                sg.advance = ch == U'\t' ? 4 * space_adv * kx : 0;
                sg.x_offset = sg.y_offset = 0;
            }
            // Marks that sit on a letter have no advance and get no spacing, which keeps them over
            // it. A tab gets the spacing once, not four times.
            if (sg.advance > 0) {
                sg.advance += fs.glyph_spacing + embolden_px;
                if (is_space(ch) || ch == U'\t') sg.advance += fs.space_spacing;
            }
            out.push_back(sg);
        }
        run_start = run_end;
    };

    // Clusters of the range; a range that starts or ends inside a cluster (a style change between a
    // letter and its marks) keeps the partial cluster as one piece.
    auto each_cluster = [&](auto&& fn) {
        size_t cb = begin;
        for (auto it = first; it != graphemes.end() && *it < end; ++it) {
            // A boundary at begin itself is passed over, so no empty cluster is handed out.
            if (*it > cb) {
                fn(cb, *it);
                cb = *it;
            }
        }
        if (cb < end) fn(cb, end);
    };
    each_cluster([&](size_t cb, size_t ce) {
        cluster.clear();
        for (size_t i = cb; i < ce;) cluster.push_back(decode_at(text, i));
        int face = font.face_for(cluster);
        // Only a lone space may stay, and only when the current face can draw it; a space carrying
        // a mark goes to the face chosen for the cluster.
        if (run_face >= 0 && face != run_face && cluster.size() == 1 && is_space(cluster[0]) &&
            font.faces()[static_cast<size_t>(run_face)]->has_glyph(cluster[0])) {
            face = run_face;
        }
        if (face != run_face) {
            flush(cb);
            run_face = face;
        }
    });
    flush(end);
}

const std::vector<TextShaper::UnitGlyph>& TextShaper::_shape_run(const FontFace& face, std::string_view text,
                                                                 size_t begin, size_t end) {
    // The key is the face id's fixed number of bytes followed by the run's text, so two different
    // pairs cannot give the same key. Size is absent because the cached values are in font units.
    const std::uint64_t id = face.id();
    std::string key(reinterpret_cast<const char*>(&id), sizeof id);
    key.append(text.substr(begin, end - begin));
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    // Clearing destroys every stored run, so a reference returned earlier is valid only until the
    // next call. The flush in shape() finishes with one run before it asks for another.
    if (_cache.size() >= CACHE_LIMIT) _cache.clear();

    hb_buffer_clear_contents(_buffer);
    // Shaped without the text around the run, so a cached run is the same wherever it appears.
    hb_buffer_add_utf8(_buffer, text.data() + begin, static_cast<int>(end - begin), 0, static_cast<int>(end - begin));
    // Reads script and direction from the buffer's text, so it must follow the add. It also fills
    // in the language from the process locale, which the Thai case below replaces.
    hb_buffer_guess_segment_properties(_buffer);
    // Marks split from their letter by a style change must not grow a dotted circle.
    hb_buffer_set_flags(_buffer, HB_BUFFER_FLAG_DO_NOT_INSERT_DOTTED_CIRCLE);
    if (hb_buffer_get_script(_buffer) == HB_SCRIPT_THAI) {
        hb_buffer_set_language(_buffer, hb_language_from_string("th", 2));
    }
    hb_shape(face.hb_font(), _buffer, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(_buffer, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(_buffer, &n);
    std::vector<UnitGlyph> glyphs;
    glyphs.reserve(n);
    for (unsigned g = 0; g < n; ++g) {
        UnitGlyph ug{info[g].codepoint, info[g].cluster, pos[g].x_advance, pos[g].x_offset, pos[g].y_offset};
        // After shaping, codepoint holds a glyph index, and 0 is the font's missing glyph.
        if (ug.glyph == 0) {
            // A full-width ASCII form the face lacks: the plain character's glyph stands in.
            size_t at = begin + info[g].cluster;
            if (const char32_t plain = ascii_of_fullwidth(decode_at(text, at))) {
                hb_codepoint_t alt = 0;
                if (hb_font_get_nominal_glyph(face.hb_font(), plain, &alt)) {
                    ug.glyph = alt;
                    ug.x_advance = hb_font_get_glyph_h_advance(face.hb_font(), alt);
                    ug.x_offset = ug.y_offset = 0;
                }
            }
        }
        glyphs.push_back(ug);
    }
    return _cache.emplace(std::move(key), std::move(glyphs)).first->second;
}

// Sums the advances of the text as one line; a newline is a control character and adds nothing.
float TextShaper::measure(std::string_view text, const Font& font, int size, bool bold) {
    TextShaper& shaper = for_thread();
    std::vector<ShapedGlyph> glyphs;
    const Font& f = font_for(font, bold);
    // look_for() is given the original font: passing f, a bold companion without a bold of its
    // own, would thicken it a second time.
    shaper.shape(text, 0, text.size(), grapheme_boundaries(text), f, size, look_for(font, bold, false), glyphs);
    float w = 0;
    for (const auto& g : glyphs) w += g.advance;
    return w;
}

}  // namespace torlune::render

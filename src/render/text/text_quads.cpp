/*
 * Turns a finished layout into textured and solid quads, and can blend such quads into a pixel
 * buffer. For every visible glyph it picks the face and raster look from the span's style, fetches
 * the matching atlas and places the bitmap, working in raster pixels and dividing back to layout
 * units. Shadows, outlines, fills and underlines gather in separate lists that are joined at the
 * end, which fixes the drawing order across the whole text. Quads point at their atlases without
 * owning them, so they are usable only while those atlases live.
 */
#include "render/text/text_quads.hpp"

#include <algorithm>
#include <cmath>

#include "render/text/font.hpp"
#include "render/text/text_shaper.hpp"

namespace torlune::render {
std::vector<TextQuad> text_quads(const TextLayout& layout, float x, float y, const TextDrawOptions& o) {
    std::vector<TextQuad> shadows, outlines, fills, lines;
    // A byte offset to compare with glyph clusters, since visible_chars counts code points. A
    // negative count shows everything.
    const size_t limit = o.visible_chars < 0 ? layout.text.size() : layout.cut_offset(static_cast<size_t>(o.visible_chars));
    const bool shadow = o.shadow_color.a > 0;
    // Rasterising scale, in steps of 1/8 so nearby zooms share atlases.
    const float os = o.oversample > 0 ? std::clamp(std::round(o.oversample * 8) / 8, 0.25f, 8.0f) : 1.0f;
    // Example: an oversample of 1.3 becomes 10/8 = 1.25, so size 15 is rasterised at lround(18.75)
    // = 19 pixels, and its glyph scale below is 19/15, not 1.25. The floor of 1 keeps tiny text
    // from asking for size 0.
    auto px_size = [os](int size) { return std::max(1, static_cast<int>(std::lround(size * os))); };
    // A style's glyphs are placed at the scale of their whole-pixel raster size, so ink and
    // advances keep the proportions the font has at that size (the bitmap may then cover a few
    // percent more or less than the target pixels).
    auto glyph_scale = [&](int size) { return static_cast<float>(px_size(size)) / static_cast<float>(std::max(1, size)); };

    // Adds one glyph's quad to the given list. The same glyph goes through here for shadow,
    // outline and fill, each with its own atlas; dx and dy are in layout units and move only the
    // shadow.
    auto place = [&](std::vector<TextQuad>& out, GlyphAtlas& atlas, const LaidGlyph& g, float dx, float dy,
                     const Color& color) {
        const float gs = glyph_scale(layout.spans[g.span].style.size);
        // At the layout's own scale a glyph's ink fits its advance, so whole-pixel pens keep every
        // gap. At any other scale rounding each pen could push a glyph into the one before (a dot
        // into a narrow "1"): there the pen keeps its fraction in quarter pixels, rasterised so.
        const bool sub_pixel = gs != 1.0f;
        const float pen_x = (x + g.x + dx) * gs;
        float whole_x = std::round(pen_x);
        int phase = 0;
        if (sub_pixel) {
            whole_x = std::floor(pen_x);
            phase = static_cast<int>(std::lround((pen_x - whole_x) * GlyphAtlas::PHASES));
            // Rounding can reach one phase too many: with quarter phases a pen at 10.9 gives
            // lround(3.6) = 4, which is the next whole pixel, 11, at phase 0.
            if (phase >= GlyphAtlas::PHASES) {
                whole_x += 1;
                phase = 0;
            }
        }
        const AtlasGlyph& ag = atlas.glyph(g.glyph, phase);
        // A negative page means there is no bitmap to draw; the page number is later used as an
        // index, so no such quad may get into the list.
        if (ag.page < 0) return;
        TextQuad q;
        q.atlas = &atlas;
        q.page = ag.page;
        q.sx = ag.x;
        q.sy = ag.y;
        q.sw = ag.w;
        q.sh = ag.h;
        // The pen snaps to whole raster pixels (and its phase); the bitmap is gs times finer than
        // layout units.
        q.x = (whole_x + static_cast<float>(ag.left)) / gs;
        // The vertical pen has no phases and is always rounded to a whole raster pixel. y grows
        // downwards, so the bitmap's top is subtracted to rise from the baseline.
        q.y = (std::round((y + g.y + dy) * gs) - static_cast<float>(ag.top)) / gs;
        q.w = static_cast<float>(ag.w) / gs;
        q.h = static_cast<float>(ag.h) / gs;
        q.color = color;
        out.push_back(q);
    };

    for (const auto& line : layout.lines) {
        float ul_start = 0, ul_end = 0;
        const TextStyle* ul_style = nullptr;
        // Emits the pending underline as one box and forgets its style. One box for a run of
        // glyphs leaves no seams between them, and nothing is emitted when no underline is open.
        auto flush_underline = [&] {
            if (!ul_style || ul_end <= ul_start) return;
            // Size 14 gives 1 pixel and size 28 gives 2; the offset below the baseline is a tenth
            // of the size, so 2 at size 20. Neither goes under 1.
            const float thick = std::max(1.0f, std::round(ul_style->size / 14.0f));
            TextQuad q;
            q.x = std::round(x + ul_start);
            q.y = std::round(y + line.baseline + std::max(1.0f, ul_style->size / 10.0f));
            q.w = std::round(ul_end - ul_start);
            q.h = thick;
            q.color = ul_style->color * o.modulate;
            lines.push_back(q);
            ul_style = nullptr;
        };
        for (const auto& g : line.glyphs) {
            // Leaves only this line's glyph loop, so the flush after it still draws the underline
            // up to the cut.
            if (g.cluster >= limit) break;
            const TextStyle& st = layout.spans[g.span].style;
            // A glyph's face index counts in the chain of the font that shaped it, so the same
            // bold choice has to be made here; the check below skips an index that chain does not
            // have.
            const Font& font = TextShaper::font_for(*st.font, st.bold);
            if (g.face >= font.faces().size()) continue;
            FontFace& face = *font.faces()[g.face];
            const RasterLook look = TextShaper::look_for(*st.font, st.bold, st.italic);
            Color color = st.color;
            if (st.rainbow) {
                // 50 layout units to the right look like one second later, so the colours travel
                // along the text as time runs.
                const float hue = st.rainbow->freq * static_cast<float>(o.time + (x + g.x) / 50.0);
                color = hsv_color(hue, st.rainbow->sat, st.rainbow->val, st.color.a);
            }
            color = color * o.modulate;
            if (shadow) {
                const int so = std::max(o.shadow_outline_size, 0);
                GlyphAtlas& sa = face.atlas(look.raster(px_size(st.size), so * os));
                Color sc = o.shadow_color * o.modulate;
                // The text's own alpha scales the shadow too, and the outline further down, so
                // both fade with the letters. A shadow at 0.5 under text at 0.5 ends at 0.25
                // before modulate.
                sc.a *= st.color.a;
                place(shadows, sa, g, o.shadow_x, o.shadow_y, sc);
            }
            if (st.outline_size > 0) {
                GlyphAtlas& oa = face.atlas(look.raster(px_size(st.size), st.outline_size * os));
                Color oc = st.outline_color * o.modulate;
                oc.a *= st.color.a;
                place(outlines, oa, g, 0, 0, oc);
            }
            place(fills, face.atlas(look.raster(px_size(st.size))), g, 0, 0, color);

            const float gx = g.x;  // glyph origin; underline runs along advances
            if (st.underline) {
                // Compares whole styles, so a change of colour or size starts a new box even
                // though both sides are underlined. The flush must come before the new style is
                // taken.
                if (ul_style && !(*ul_style == st)) flush_underline();
                if (!ul_style) {
                    ul_style = &st;
                    ul_start = gx;
                }
                ul_end = gx + g.advance;
            } else {
                flush_underline();
            }
        }
        flush_underline();
    }
    // Shadows come first in the result, so the other lists are appended to that vector in drawing
    // order.
    shadows.reserve(shadows.size() + outlines.size() + fills.size() + lines.size());
    shadows.insert(shadows.end(), outlines.begin(), outlines.end());
    shadows.insert(shadows.end(), fills.begin(), fills.end());
    shadows.insert(shadows.end(), lines.begin(), lines.end());
    return shadows;
}

// Clips each pixel against the buffer, so quads may lie partly or wholly outside it. stride is in
// bytes per row and may exceed width * 4.
void blit_text_quads(const std::vector<TextQuad>& quads, std::uint8_t* rgba, int width, int height, int stride) {
    for (const auto& q : quads) {
        const int x0 = static_cast<int>(std::lround(q.x)), y0 = static_cast<int>(std::lround(q.y));
        // Glyph quads take their size from the source region, since texels are copied one to one
        // without scaling; solid boxes have only the destination size.
        const int w = q.atlas ? q.sw : static_cast<int>(std::lround(q.w));
        const int h = q.atlas ? q.sh : static_cast<int>(std::lround(q.h));
        const AtlasPage* page = q.atlas ? &q.atlas->pages()[static_cast<size_t>(q.page)] : nullptr;
        for (int row = 0; row < h; ++row) {
            const int py = y0 + row;
            if (py < 0 || py >= height) continue;
            for (int col = 0; col < w; ++col) {
                const int px = x0 + col;
                if (px < 0 || px >= width) continue;
                float cov = 1.0f;
                if (page) cov = page->alpha[static_cast<size_t>(q.sy + row) * page->width + q.sx + col] / 255.0f;
                const float a = std::clamp(cov * q.color.a, 0.0f, 1.0f);
                if (a <= 0) continue;
                std::uint8_t* d = rgba + static_cast<size_t>(py) * stride + static_cast<size_t>(px) * 4;
                const float da = d[3] / 255.0f;
                // Source-over with straight alpha. White at 0.5 over opaque black gives 128 with
                // alpha 255; over a fully transparent pixel it gives 255 with alpha 128, because
                // dividing by the resulting alpha keeps the hidden destination colour out.
                const float oa = a + da * (1 - a);
                const float src[3] = {q.color.r, q.color.g, q.color.b};
                for (int c = 0; c < 3; ++c) {
                    const float s = std::clamp(src[c], 0.0f, 1.0f);
                    const float dv = d[c] / 255.0f;
                    const float v = oa > 0 ? (s * a + dv * da * (1 - a)) / oa : 0;
                    d[c] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
                }
                d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
            }
        }
    }
}

}  // namespace torlune::render

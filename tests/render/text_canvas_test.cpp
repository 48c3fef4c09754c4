/*
 * Checks what text drawing leaves on a canvas, by laying text out, drawing it to a RecordingCanvas
 * and reading the recorded commands back. Each glyph is a quad of four vertices in a Triangles
 * command whose texture is an atlas page, so glyph counts, colours, sizes and texels are all read
 * from the vertices. The last tests turn to TextParagraph, which keeps text, style and options and
 * must give a fresh layout after one of them changes.
 */
#include "render/text/text_canvas.hpp"

#include <gtest/gtest.h>

#include <set>

#include "render/recording_canvas.hpp"
#include "render/text/font_library.hpp"
#include "render/text/markup.hpp"
#include "render/text/text_paragraph.hpp"
#include "render/texture.hpp"

namespace torlune::render {
namespace {

// The pointers refer to the canvas's own commands, not to copies, so they must not be used after
// the canvas is gone.
std::vector<const DrawCommand*> of_kind(const RecordingCanvas& c, DrawKind k) {
    std::vector<const DrawCommand*> out;
    for (const auto& cmd : c.commands()) {
        if (cmd.kind == k) out.push_back(&cmd);
    }
    return out;
}

// Every glyph quad must sample covered texels: the UVs point at the glyph in the page.
void expect_quads_cover_ink(const DrawCommand& cmd) {
    // A failed ASSERT leaves this helper, not the test that called it; the caller goes on to its
    // next check.
    ASSERT_TRUE(cmd.texture);
    ASSERT_EQ(cmd.vertices.size() % 4, 0u);
    const Image& img = cmd.texture->image();
    for (size_t q = 0; q < cmd.vertices.size(); q += 4) {
        // Vertices 0 and 2 of a quad are opposite corners. UVs run from 0 to 1, so multiplying by
        // the page size gives the texel range to scan.
        const Vec2 uv0 = cmd.vertices[q].uv, uv1 = cmd.vertices[q + 2].uv;
        int ink = 0;
        for (int y = int(uv0.y * img.height()); y < int(uv1.y * img.height()); ++y)
            for (int x = int(uv0.x * img.width()); x < int(uv1.x * img.width()); ++x) ink += img.pixel(x, y).a > 0;
        EXPECT_GT(ink, 0) << "quad " << q / 4;
    }
}

TEST(TextCanvas, DrawsShadowThenOutlineThenFillThenUnderline) {
    TextStyle st;
    st.size = 24;
    st.color = Color(1, 0.9f, 0.2f);
    st.outline_size = 4;
    st.outline_color = Color(0, 0, 0.3f);
    st.underline = true;
    TextDrawOptions o;
    o.shadow_color = Color(0, 0, 0, 0.5f);
    o.shadow_x = 3;
    o.shadow_y = 3;
    RecordingCanvas c;
    draw_text(c, layout_text("Ab", st, {}), {10, 20}, o);
    auto tris = of_kind(c, DrawKind::Triangles);
    // One command per pass, with both glyphs batched in it: 2 x 4 = 8 vertices and 2 x 6 = 12
    // indices.
    ASSERT_EQ(tris.size(), 3u);
    EXPECT_EQ(tris[0]->vertices[0].color, o.shadow_color);
    EXPECT_EQ(tris[1]->vertices[0].color, st.outline_color);
    EXPECT_EQ(tris[2]->vertices[0].color, st.color);
    for (const auto* t : tris) {
        EXPECT_EQ(t->vertices.size(), 8u) << "two glyphs";
        EXPECT_EQ(t->indices.size(), 12u);
        expect_quads_cover_ink(*t);
    }
    // The shadow is the fill moved by the offset; the outline is larger than the fill.
    EXPECT_FLOAT_EQ(tris[0]->vertices[0].pos.x, tris[2]->vertices[0].pos.x + 3);
    EXPECT_FLOAT_EQ(tris[0]->vertices[0].pos.y, tris[2]->vertices[0].pos.y + 3);
    // Vertices 0 and 1 share the top edge of the quad, so the difference of their x is its width.
    const float fill_w = tris[2]->vertices[1].pos.x - tris[2]->vertices[0].pos.x;
    const float outline_w = tris[1]->vertices[1].pos.x - tris[1]->vertices[0].pos.x;
    // An outline of 4 adds 4 on the left and 4 on the right, 8 in all; the slack of about one
    // pixel allows for bitmaps having whole-pixel sizes.
    EXPECT_NEAR(outline_w, fill_w + 2 * 4, 1.01f) << "four pixels beyond each side";
    // The underline comes last, under the baseline, across both glyphs.
    const auto& last = c.commands().back();
    ASSERT_EQ(last.kind, DrawKind::Rect);
    EXPECT_EQ(last.color, st.color);
    EXPECT_GE(last.rect.position.x, 10 - 1);
    EXPECT_GT(last.rect.position.y, tris[2]->vertices[0].pos.y);
}

TEST(TextCanvas, RainbowHueMovesAlongTheLineAndRepeatsAfterOnePeriod) {
    auto spans = parse_markup("[rainbow freq=0.5 sat=0.75 val=1.0]Shout![/rainbow]");
    auto l = layout_text(spans, {});
    // Draws the same layout on a new canvas each time, so that time is the one thing that differs,
    // and takes one colour per glyph from the first vertex of its quad.
    auto colours = [&](double time) {
        RecordingCanvas c;
        TextDrawOptions o;
        o.time = time;
        draw_text(c, l, {0, 0}, o);
        std::vector<Color> out;
        for (const auto* t : of_kind(c, DrawKind::Triangles))
            for (size_t i = 0; i < t->vertices.size(); i += 4) out.push_back(t->vertices[i].color);
        return out;
    };
    // At freq=0.5 a full turn of the hue takes two seconds: time 1 is half way round and time 2 is
    // back at the start.
    const auto at0 = colours(0), at1 = colours(1), at2 = colours(2);
    ASSERT_EQ(at0.size(), 6u);
    EXPECT_FALSE(at0[0].is_equal_approx(at0[5])) << "hue changes along the line";
    EXPECT_FALSE(at0[0].is_equal_approx(at1[0])) << "and over time";
    // Compared with a tolerance, since the hue after a full turn is computed from other numbers
    // than at time 0 and may differ in the last digits.
    for (size_t i = 0; i < at0.size(); ++i) EXPECT_TRUE(at0[i].is_equal_approx(at2[i], 1e-3f)) << i;
}

TEST(TextCanvas, VisibleCharactersCutAtClusterBoundaries) {
    auto l = layout_text("น้ำปั้น", {}, {});
    auto glyphs_drawn = [&](long chars) {
        RecordingCanvas c;
        TextDrawOptions o;
        o.visible_chars = chars;
        draw_text(c, l, {0, 0}, o);
        size_t n = 0;
        for (const auto* t : of_kind(c, DrawKind::Triangles)) n += t->vertices.size() / 4;
        return n;
    };
    size_t first_cluster = 0;
    // Clusters are byte offsets and น้ำ fills bytes 0 to 8. Its glyphs are counted rather than
    // assumed, because shaping need not give one glyph per code point.
    for (const auto& g : l.lines[0].glyphs) first_cluster += g.cluster < 9;
    EXPECT_EQ(glyphs_drawn(0), 0u);
    EXPECT_EQ(glyphs_drawn(2), 0u) << "น้ำ is three code points: two show nothing";
    EXPECT_EQ(glyphs_drawn(3), first_cluster);
    // Five code points end inside the second cluster, which needs the sixth, so just the first
    // cluster shows.
    EXPECT_EQ(glyphs_drawn(5), first_cluster);
    // A negative count means no limit.
    EXPECT_EQ(glyphs_drawn(-1), l.lines[0].glyphs.size());
}

TEST(TextCanvas, ScaledCanvasesGetGlyphsRasterisedAtScreenSize) {
    TextStyle st;
    st.size = 20;
    auto l = layout_text("H", st, {});
    auto first_quad = [&](float scale) {
        RecordingCanvas c;
        c.set_transform(Transform2D::scaling({scale, scale}));
        draw_text(c, l, {0, 0});
        // at(0) throws when nothing was drawn, which fails the test instead of reading a missing
        // command.
        const auto* t = of_kind(c, DrawKind::Triangles).at(0);
        const float local_w = t->vertices[1].pos.x - t->vertices[0].pos.x;
        // The UV width times the page width gives the width of the glyph's bitmap in texels,
        // whatever the size of the page.
        const float texels = (t->vertices[1].uv.x - t->vertices[0].uv.x) * t->texture->width();
        return std::pair{local_w, texels};
    };
    const auto [w1, tex1] = first_quad(1);
    const auto [w2, tex2] = first_quad(2);
    // Both bitmaps are rounded to whole texels, and doubling the smaller one doubles its rounding
    // too, hence a slack of two.
    EXPECT_NEAR(tex2, 2 * tex1, 2.01) << "twice the texels on a twice larger canvas";
    EXPECT_NEAR(w2, w1, 1.01) << "covering the same local width";
}

TEST(TextCanvas, PageTexturesFollowNewGlyphs) {
    TextStyle st;
    st.size = 31;
    // A face of its own, so its atlases start empty whatever ran before.
    st.font = Font::make({FontFace::from_file(FontLibrary::asset_root() / FontLibrary::NOTO_SANS)});
    ASSERT_FALSE(st.font->faces().empty());
    auto a = layout_text("a", st, {});
    RecordingCanvas c;
    draw_text(c, a, {0, 0});
    // Keeps the texture itself, so later draws can be compared with it by identity and by
    // revision.
    auto tex = of_kind(c, DrawKind::Triangles).at(0)->texture;
    const auto rev = tex->revision();
    draw_text(c, a, {0, 0});
    EXPECT_EQ(tex->revision(), rev) << "nothing new, no upload";
    draw_text(c, layout_text("xyz", st, {}), {0, 0});
    // The three new letters have to be added to the page, and the texture must then report a newer
    // revision, or the glyphs would sample old contents.
    EXPECT_GT(tex->revision(), rev);
    EXPECT_EQ(of_kind(c, DrawKind::Triangles).back()->texture, tex) << "same page, same texture";
}

TEST(TextParagraph, LaysOutOnDemandAndReportsSizes) {
    TextParagraph p;
    TextStyle st;
    st.size = 16;
    p.set_style(st);
    p.set_markup("[b]Bob[/b]: [url=p:1:Bob]hello[/url] there, brave hero");
    // Taken as a copy before the width is set, to compare with the wrapped size below.
    const Vec2 one_line = p.size();
    EXPECT_EQ(p.line_count(), 1);
    // Without wrapping the text cannot get narrower, so its minimum width is its full width.
    EXPECT_EQ(p.minimum_size().x, one_line.x);
    p.set_width(90);
    p.set_wrap(WrapMode::Word);
    EXPECT_GT(p.line_count(), 1);
    EXPECT_EQ(p.minimum_size().x, 0) << "a wrapping label can shrink";
    EXPECT_GT(p.minimum_size().y, one_line.y);
    // Refers into the current layout, so it is used up before the style changes below.
    const auto& link = p.layout().links.at(0);
    ASSERT_NE(p.link_at({link.x + 1, link.y + 1}), nullptr);
    EXPECT_EQ(*p.link_at({link.x + 1, link.y + 1}), "p:1:Bob");
    // Markup follows the base style when it changes later.
    st.size = 24;
    // The spans were made from markup at size 16; they must be built again from the new base
    // style, not keep the old size.
    p.set_style(st);
    EXPECT_EQ(p.layout().spans.front().style.size, 24);
    p.set_text("[b]x[/b]");
    EXPECT_EQ(p.layout().text, "[b]x[/b]") << "plain text shows brackets as typed";
}

TEST(TextParagraph, FitSizeFindsTheLargestSizeThatFits) {
    TextParagraph p;
    p.set_text("ยินดีต้อนรับสู่เกม Welcome");
    LayoutOptions o;
    o.width = 150;
    o.height = 40;
    o.wrap = WrapMode::Word;
    p.set_options(o);
    // The arguments are the largest and the smallest size to try. A result strictly between them
    // shows that the box decided it, not a limit, and the paragraph is left at that size.
    const int size = p.fit_size(40, 8);
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 40);
    EXPECT_EQ(p.style().size, size);
    EXPECT_LE(p.size().y, 40.01f);
    TextParagraph bigger;
    bigger.set_text(p.source());
    bigger.set_options(o);
    TextStyle st;
    st.size = size + 1;
    bigger.set_style(st);
    // Either side may be the one that breaks: Word wrapping lets a word too long for the line run
    // past the width.
    EXPECT_TRUE(bigger.size().y > 40 || bigger.size().x > 150) << "one size up no longer fits";
}

}  // namespace
}  // namespace torlune::render

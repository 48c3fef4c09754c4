// Glyph pages start short and grow downwards as glyphs fill them: what is stored never moves,
// and texts drawn before a page grew still sample their own glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/recording_canvas.hpp"
#include "render/text/font_library.hpp"
#include "render/text/glyph_atlas.hpp"
#include "render/text/text_canvas.hpp"
#include "render/texture.hpp"

namespace torlune::render {
namespace {

DrawCommand last_triangles(const RecordingCanvas& c) {
    DrawCommand out;
    for (const auto& cmd : c.commands())
        if (cmd.kind == DrawKind::Triangles) out = cmd;
    return out;
}

// Coverage the quad's texture shows under the quad, summed.
long ink_under(const DrawCommand& cmd, size_t quad) {
    const Image& img = cmd.texture->image();
    const Vec2 uv0 = cmd.vertices[quad * 4].uv, uv1 = cmd.vertices[quad * 4 + 2].uv;
    long ink = 0;
    for (int y = int(uv0.y * img.height()); y < int(uv1.y * img.height()); ++y)
        for (int x = int(uv0.x * img.width()); x < int(uv1.x * img.width()); ++x) ink += img.pixel(x, y).a;
    return ink;
}

TextStyle own_face(int size) {
    TextStyle st;
    st.size = size;
    // A face of its own, so its atlases start empty whatever ran before.
    st.font = Font::make({FontFace::from_file(FontLibrary::asset_root() / FontLibrary::NOTO_SANS)});
    return st;
}

TEST(GlyphPages, GrowAsGlyphsFillThemAndKeepWhatEarlierTextsSample) {
    const TextStyle st = own_face(40);
    ASSERT_FALSE(st.font->faces().empty());
    RecordingCanvas c;
    draw_text(c, layout_text("Ag", st, {}), {0, 0});
    const DrawCommand first = last_triangles(c);
    ASSERT_TRUE(first.texture);
    const int first_height = first.texture->height();
    EXPECT_LT(first_height, GlyphAtlas::PAGE_SIZE) << "a page with two glyphs is not a full square";
    EXPECT_EQ(first.texture->width(), GlyphAtlas::PAGE_SIZE);
    const long a_ink = ink_under(first, 0);
    ASSERT_GT(a_ink, 0);

    // Enough new glyphs at this size to need several shelves.
    std::string many;
    for (char ch = 'B'; ch <= 'Z'; ++ch) many += ch;
    for (char ch = 'a'; ch <= 'z'; ++ch) many += ch;
    draw_text(c, layout_text(many, st, {}), {0, 60});
    const DrawCommand grown = last_triangles(c);
    ASSERT_TRUE(grown.texture);
    EXPECT_GT(grown.texture->height(), first_height) << "the page grew";
    EXPECT_EQ(grown.texture->height() & (grown.texture->height() - 1), 0) << "by doubling";
    for (size_t q = 0; q < grown.vertices.size() / 4; ++q) EXPECT_GT(ink_under(grown, q), 0) << "glyph " << q;

    // The text drawn before still samples its glyphs: its picture kept its size, and the glyph
    // sits at the same texels of the grown page.
    EXPECT_EQ(first.texture->height(), first_height);
    EXPECT_EQ(ink_under(first, 0), a_ink);
    draw_text(c, layout_text("A", st, {}), {0, 120});
    const DrawCommand again = last_triangles(c);
    EXPECT_EQ(again.texture, grown.texture) << "nothing new, same picture";
    EXPECT_EQ(ink_under(again, 0), a_ink) << "the stored glyph did not move";
}

TEST(GlyphPages, StopGrowingAtTheFullSizeAndOpenAnotherPage) {
    const TextStyle st = own_face(160);
    RecordingCanvas c;
    std::string many;
    for (char ch = 'A'; ch <= 'Z'; ++ch) many += ch;
    draw_text(c, layout_text(many, st, {}), {0, 0});
    int pages_seen = 0;
    const Texture* last = nullptr;
    for (const auto& cmd : c.commands()) {
        if (cmd.kind != DrawKind::Triangles || cmd.texture.get() == last) continue;
        last = cmd.texture.get();
        ++pages_seen;
        EXPECT_LE(cmd.texture->height(), GlyphAtlas::PAGE_SIZE);
        for (size_t q = 0; q < cmd.vertices.size() / 4; ++q) EXPECT_GT(ink_under(cmd, q), 0);
    }
    EXPECT_GE(pages_seen, 2) << "26 capitals at 160 px do not fit one page";
}

// A text drawn off the pixel grid samples one texel beyond each glyph, and the samplers clamp at
// a page's edge: every glyph, the last of a shelf and of a page too, has a clear texel on each
// side inside its page, so what it draws never depends on where the atlas happened to put it.
TEST(GlyphPages, EveryGlyphHasAClearTexelOnEachSideInsideItsPage) {
    const TextStyle st = own_face(17);
    ASSERT_FALSE(st.font->faces().empty());
    FontFace& face = *st.font->faces().front();
    GlyphAtlas& atlas = face.atlas(GlyphRaster{17});
    struct Box {
        int page, x, y, w, h;
    };
    std::vector<Box> boxes;
    // Enough glyphs at every phase to fill several shelves end to end and a page to its bottom.
    for (std::uint32_t id = 1; id < 2400 && atlas.pages().size() < 2; ++id) {
        for (int phase = 0; phase < GlyphAtlas::PHASES; ++phase) {
            const AtlasGlyph& g = atlas.glyph(id, phase);
            if (g.page >= 0) boxes.push_back({g.page, g.x, g.y, g.w, g.h});
        }
    }
    ASSERT_GE(atlas.pages().size(), 2u) << "the first page was filled";
    int at_right = 0;
    for (const Box& b : boxes) {
        const AtlasPage& page = atlas.pages()[static_cast<size_t>(b.page)];
        ASSERT_GE(b.x, 1);
        ASSERT_GE(b.y, 1);
        ASSERT_LT(b.x + b.w, page.width) << "a clear column right of the glyph";
        ASSERT_LT(b.y + b.h, page.height) << "a clear row under the glyph";
        at_right += b.x + b.w + 8 >= page.width;
        auto clear = [&](int x, int y) { return page.alpha[static_cast<size_t>(y) * page.width + x] == 0; };
        for (int y = b.y - 1; y <= b.y + b.h; ++y) {
            EXPECT_TRUE(clear(b.x - 1, y) && clear(b.x + b.w, y)) << b.x << "," << b.y;
        }
        for (int x = b.x - 1; x <= b.x + b.w; ++x) {
            EXPECT_TRUE(clear(x, b.y - 1) && clear(x, b.y + b.h)) << b.x << "," << b.y;
        }
    }
    EXPECT_GT(at_right, 0) << "shelves were filled to their end";
}

}  // namespace
}  // namespace torlune::render

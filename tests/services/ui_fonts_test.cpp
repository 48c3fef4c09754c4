/*
 * Checks how the interface fonts are put together from font files and shared between callers. A
 * role key yields one shared font whose face list starts with the base face files and goes on with
 * the fallback ones, and text layout picks a face from that list for each glyph. File lookups go
 * through a reader in the font library, which one test replaces to imitate missing files. Fonts
 * and reader are global state, so tests that change them put them back.
 */
#include "services/ui_fonts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "render/golden.hpp"
#include "render/image.hpp"
#include "render/vfs.hpp"
#include "render/text/font_library.hpp"
#include "render/text/text_layout.hpp"
#include "render/text/text_quads.hpp"

namespace torlune::services {
namespace {

// Reduces faces to their names in list order, so a failed comparison prints readable paths and a
// wrong order fails too.
std::vector<std::string> names(const std::vector<std::shared_ptr<render::FontFace>>& faces) {
    std::vector<std::string> out;
    for (const auto& f : faces) out.push_back(f->name());
    return out;
}

TEST(UIFonts, EachRoleIsOneSharedFontOfItsBaseFaceThenItsThaiFace) {
    struct Case {
        const char* key;
        const char* base;
        const char* fallback;
    };
    const std::vector<Case> cases = {
        {"heading", UIFonts::CINZEL_BOLD, UIFonts::KANIT_BOLD},
        {"heading_soft", UIFonts::CINZEL_SEMIBOLD, UIFonts::KANIT_MEDIUM},
        {"button", UIFonts::LILITA, UIFonts::MITR_MEDIUM},
        {"display", UIFonts::LILITA, UIFonts::MITR_BOLD},
        {"body", UIFonts::KANIT_REGULAR, UIFonts::KANIT_REGULAR},
        {"body_light", UIFonts::KANIT_LIGHT, UIFonts::KANIT_LIGHT},
    };
    // Collects raw pointers: two roles sharing one font object would leave fewer than six entries.
    std::set<render::Font*> seen;
    for (const auto& c : cases) {
        auto font = UIFonts::role(c.key);
        ASSERT_TRUE(font) << c.key;
        EXPECT_EQ(font, UIFonts::role(c.key)) << c.key;
        auto expected = names(UIFonts::face_files(c.base));
        for (const auto& n : names(UIFonts::face_files(c.fallback))) {
            // Skips files the base already brought in. For "body" the base and the fallback are
            // the same face, so its files are expected once, not twice.
            if (std::find(expected.begin(), expected.end(), n) == expected.end()) expected.push_back(n);
        }
        EXPECT_EQ(names(font->faces()), expected) << c.key;
        EXPECT_EQ(font->settings(), render::FontSettings{}) << "no emboldening, slant or spacing: " << c.key;
        seen.insert(font.get());
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(UIFonts::heading(), UIFonts::role("heading"));
    EXPECT_EQ(UIFonts::heading_soft(), UIFonts::role("heading_soft"));
    EXPECT_EQ(UIFonts::button(), UIFonts::role("button"));
    EXPECT_EQ(UIFonts::display(), UIFonts::role("display"));
    EXPECT_EQ(UIFonts::body(), UIFonts::role("body"));
    EXPECT_EQ(UIFonts::body_light(), UIFonts::role("body_light"));
    // An unknown key gives a null font, not a default one.
    EXPECT_EQ(UIFonts::role("title"), nullptr);
}

TEST(UIFonts, TheShippedSubsetFilesAreLoaded) {
    EXPECT_EQ(names(UIFonts::face_files(UIFonts::CINZEL_BOLD)),
              (std::vector<std::string>{"fonts/Cinzel/cinzel-latin-700-normal.woff",
                                        "fonts/Cinzel/cinzel-latin-ext-700-normal.woff"}));
    EXPECT_EQ(UIFonts::face_files(UIFonts::KANIT_LIGHT).size(), 3u);
    EXPECT_EQ(UIFonts::face_files(UIFonts::MITR_BOLD).back()->name(), "fonts/Mitr/mitr-thai-700-normal.woff");
    EXPECT_TRUE(UIFonts::face_files("fonts/Nope.ttf").empty());
    EXPECT_EQ(names(UIFonts::face_files(UIFonts::BANGERS)),
              (std::vector<std::string>{"fonts/Bangers/bangers-latin-400-normal.woff",
                                        "fonts/Bangers/bangers-latin-ext-400-normal.woff"}));
}

TEST(UIFonts, AMissingFaceTakesItsStandInsExceptTheCombatFaceWhichHasNone) {
    // A build whose asset folder lacks the subset files of two faces.
    render::FontLibrary::set_reader([](const std::string& path) -> std::optional<std::vector<unsigned char>> {
        // rfind with position 0 matches only at the start of the path, so this is a prefix test
        // that covers all subset files of both faces.
        if (path.rfind("fonts/Bangers", 0) == 0 || path.rfind("fonts/LilitaOne", 0) == 0) return std::nullopt;
        return render::read_file_bytes(render::FontLibrary::asset_root() / path);
    });
    EXPECT_EQ(names(UIFonts::face_files(UIFonts::LILITA)),
              (std::vector<std::string>{render::FontLibrary::NOTO_SANS_BOLD, render::FontLibrary::NOTO_SANS_THAI_BOLD}));
    EXPECT_TRUE(UIFonts::face_files(UIFonts::BANGERS).empty()) << "the caller keeps its own face instead";
    // A null reader brings back normal loading. The next check finds both files again, so the
    // empty result above was not kept.
    render::FontLibrary::set_reader(nullptr);
    EXPECT_EQ(UIFonts::face_files(UIFonts::BANGERS).size(), 2u);
}

TEST(UIFonts, AChangeByOneCallerIsSeenByAll) {
    auto font = UIFonts::button();
    // The button font is shared by the whole process, so its settings are saved here and restored
    // at the end; otherwise the wider spacing would leak into later tests.
    const auto before = font->settings();
    render::FontSettings wide = before;
    wide.glyph_spacing = 2;
    font->set_settings(wide);
    EXPECT_EQ(UIFonts::button()->settings().glyph_spacing, 2);
    font->set_settings(before);
}

TEST(UIFonts, HeadingDrawsThaiFromKanitAndLatinAndDigitsFromCinzel) {
    const std::string text = "Stage 12: ด่านที่ 3";
    render::TextStyle st;
    st.font = UIFonts::heading();
    st.size = 24;
    auto l = render::layout_text(text, st, {});
    // One line is expected, so the loop below sees the glyphs of the whole text.
    ASSERT_EQ(l.lines.size(), 1u);
    for (const auto& g : l.lines[0].glyphs) {
        if (text[g.cluster] == ' ') continue;  // a space stays in the face of the run around it
        // The cluster is a byte offset into the UTF-8 text. Thai letters are encoded in three
        // bytes starting with 0xE0, while the Latin letters, digits and colon here are single
        // bytes below 0x80.
        const bool thai = static_cast<unsigned char>(text[g.cluster]) == 0xE0;
        // The glyph's face number indexes the font's own face list, which tells the file it was
        // drawn from.
        const std::string& face = st.font->faces()[g.face]->name();
        EXPECT_NE(face.find(thai ? "kanit-thai-700" : "cinzel-latin-700"), std::string::npos)
            << "byte " << g.cluster << " drawn from " << face;
        // Glyph 0 is the font's "missing character" box, so it would mean the chosen face can't
        // draw this text.
        EXPECT_NE(g.glyph, 0u) << "byte " << g.cluster;
    }
}

TEST(UIFonts, FaceFontsAreFreshObjectsForOwnVariations) {
    auto a = UIFonts::face_font(UIFonts::CINZEL_BOLD);
    auto b = UIFonts::face_font(UIFonts::CINZEL_BOLD);
    ASSERT_TRUE(a && b);
    // These are pointer comparisons: each call builds a new font, so a caller can change its
    // settings without touching the role fonts.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->faces(), UIFonts::face_files(UIFonts::CINZEL_BOLD));
    EXPECT_NE(a, UIFonts::heading());
}

// Every role drawn once with stacked Thai marks next to Latin; checked by eye when it was made.
TEST(UIFontsGolden, RolesDrawBothScripts) {
    constexpr int W = 460, H = 300;
    render::Image img(W, H, {24, 28, 52, 255});
    float y = 6;
    for (const char* key : {"heading", "heading_soft", "button", "display", "body", "body_light"}) {
        render::TextStyle st;
        st.font = UIFonts::role(key);
        st.size = 30;
        auto l = render::layout_text("Stage 12 ที่ นี้ ป็ ชั้ ผู้ น้ำ", st, {});
        // The last argument is the row length in bytes: 460 pixels of 4 bytes each, 1840.
        render::blit_text_quads(render::text_quads(l, 8, y), img.data().data(), W, H, W * 4);
        // The next role starts below the measured height of this one plus a gap of 2, so tall
        // stacked marks don't run into the row beneath.
        y += l.height + 2;
    }
    // An empty result means the picture matched; otherwise the returned text shows up in the
    // failure message.
    EXPECT_EQ(test::match_golden(img, "ui_font_roles", 8), "");
}

}  // namespace
}  // namespace torlune::services

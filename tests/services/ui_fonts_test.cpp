#include "services/ui_fonts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/text/text_layout.hpp"

namespace torlune::services {
namespace {

TEST(UIFonts, EachRoleIsOneSharedFontWithOneThaiFallback) {
    std::set<render::Font*> seen;
    for (const char* key : {"heading", "heading_soft", "button", "display", "body", "body_light"}) {
        auto a = UIFonts::role(key);
        ASSERT_TRUE(a) << key;
        EXPECT_EQ(a, UIFonts::role(key)) << key;
        EXPECT_EQ(a->faces().size(), 2u) << "base face and exactly one fallback: " << key;
        EXPECT_EQ(a->settings(), render::FontSettings{}) << "no emboldening, slant or spacing: " << key;
        seen.insert(a.get());
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(UIFonts::heading(), UIFonts::role("heading"));
    EXPECT_EQ(UIFonts::body_light(), UIFonts::role("body_light"));
    EXPECT_EQ(UIFonts::role("title"), nullptr);
}

TEST(UIFonts, AChangeByOneCallerIsSeenByAll) {
    auto font = UIFonts::button();
    const auto before = font->settings();
    render::FontSettings wide = before;
    wide.glyph_spacing = 2;
    font->set_settings(wide);
    EXPECT_EQ(UIFonts::button()->settings().glyph_spacing, 2);
    font->set_settings(before);
}

TEST(UIFonts, HeadingDrawsThaiFromTheFallbackAndLatinAndDigitsFromTheBase) {
    const std::string text = "Stage 12: ด่านที่ 3";
    render::TextStyle st;
    st.font = UIFonts::heading();
    st.size = 24;
    auto l = render::layout_text(text, st, {});
    ASSERT_EQ(l.lines.size(), 1u);
    for (const auto& g : l.lines[0].glyphs) {
        if (text[g.cluster] == ' ') continue;  // a space stays in the face of the run around it
        const bool thai = static_cast<unsigned char>(text[g.cluster]) == 0xE0;
        EXPECT_EQ(g.face, thai ? 1 : 0) << "byte " << g.cluster;
        EXPECT_NE(g.glyph, 0u) << "byte " << g.cluster;
    }
}

TEST(UIFonts, FaceFontsAreFreshObjectsForOwnVariations) {
    auto a = UIFonts::face_font(UIFonts::CINZEL_BOLD);
    auto b = UIFonts::face_font(UIFonts::CINZEL_BOLD);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->faces().empty());
    EXPECT_NE(a, UIFonts::heading());
}

}  // namespace
}  // namespace torlune::services

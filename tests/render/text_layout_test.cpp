/*
 * Checks the whole way from text to placed glyphs: face choice, shaping, wrapping, ellipsis,
 * alignment, links and carets. Most tests call layout_text and compare its lines and glyphs with
 * widths from measure_text or heights from the default font, so few pixel numbers are fixed here.
 * Line ends, glyph clusters and caret positions are byte offsets into the UTF-8 text, while
 * char_count and cut_offset count code points. Shaping goes through a cache kept per thread, which
 * tests in one run share; the cache test clears it first.
 */
#include "render/text/text_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "render/text/font.hpp"
#include "render/text/font_library.hpp"
#include "render/text/markup.hpp"
#include "render/text/text_boundaries.hpp"
#include "render/text/text_shaper.hpp"
#include "render/text_segments.hpp"

namespace torlune::render {
namespace {

const std::string THAI = "สวัสดีครับผู้เล่นยินดีต้อนรับสู่เกม";
const std::vector<std::string> THAI_WORDS = {"สวัสดี", "ครับ", "ผู้เล่น", "ยินดี", "ต้อนรับ", "สู่", "เกม"};

// Adds up word lengths in bytes to get the offset where each word begins. For THAI_WORDS that
// starts 0, 18, 30, 51, as สวัสดี is 6 code points of 3 bytes, ครับ 4 and ผู้เล่น 7. The end of
// the text is not in the set.
std::set<size_t> word_starts(const std::vector<std::string>& words) {
    std::set<size_t> out;
    size_t at = 0;
    for (const auto& w : words) {
        out.insert(at);
        at += w.size();
    }
    return out;
}

using test::line_texts;

TEST(TextLayout, LatinAndDigitsComeFromTheBaseFaceAndThaiFromTheFallback) {
    const std::string text = "Stage 12 ด่าน";
    auto l = layout_text(text, {}, {});
    ASSERT_EQ(l.lines.size(), 1u);
    const auto& font = *FontLibrary::default_font();
    ASSERT_EQ(font.faces().size(), 2u);
    for (const auto& g : l.lines[0].glyphs) {
        // Thai code points start with the byte 0xE0 in UTF-8, and a glyph's cluster is the byte
        // where its source text starts. Digits and spaces are single bytes below 0x80, so they are
        // expected from face 0.
        const bool thai = static_cast<unsigned char>(text[g.cluster]) == 0xE0;
        EXPECT_EQ(g.face, thai ? 1 : 0) << "glyph at byte " << g.cluster;
        // Glyph 0 is the font's box for a character it does not have.
        EXPECT_NE(g.glyph, 0u) << "no missing-glyph boxes, byte " << g.cluster;
    }
}

TEST(TextLayout, FullWidthBracketsWithoutAFaceDrawThePlainGlyph) {
    // Escaped player text in the shout banner: no shipped face has "［" and "］".
    auto escaped = layout_text("［b］ ผู้", {}, {});
    auto plain = layout_text("[b] ผู้", {}, {});
    ASSERT_EQ(escaped.lines.size(), 1u);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(escaped.lines[0].glyphs.size(), plain.lines[0].glyphs.size());
    for (size_t i = 0; i < plain.lines[0].glyphs.size(); ++i) {
        EXPECT_NE(escaped.lines[0].glyphs[i].glyph, 0u) << i;
        // Glyphs are paired by index, not by cluster: a full-width bracket takes three bytes and a
        // plain one takes one, so the byte offsets differ between the two texts.
        EXPECT_EQ(escaped.lines[0].glyphs[i].glyph, plain.lines[0].glyphs[i].glyph) << i;
    }
}

TEST(TextLayout, ThaiWithoutSpacesWrapsOnlyAtWordBoundaries) {
    const auto starts = word_starts(THAI_WORDS);
    TextStyle st;
    st.size = 20;
    // The width on one line, used at the end to show that a box just wide enough does not wrap.
    const float full = measure_text(THAI, st);
    for (float width : {60.0f, 90.0f, 130.0f, 200.0f}) {
        // The options are given by position: width, height, wrap, horizontal and vertical
        // alignment, line spacing, maximum lines, ellipsis. A width or height of 0 sets no limit.
        auto l = layout_text(THAI, st, {width, 0, WrapMode::Word});
        ASSERT_GT(l.lines.size(), 1u) << width;
        std::string joined;
        for (const auto& line : l.lines) {
            EXPECT_TRUE(starts.count(line.begin)) << "line starts inside a word at byte " << line.begin << ", width "
                                                  << width;
            EXPECT_LE(line.width, width + 0.01f);
            // Joining the lines must give back the text, so that wrapping neither drops nor
            // repeats a byte.
            joined += l.text.substr(line.begin, line.end - line.begin);
        }
        EXPECT_EQ(joined, THAI);
        EXPECT_LE(l.width, width + 0.01f);
        // Wrapping onto more lines loses nothing, so it does not count as truncation.
        EXPECT_FALSE(l.truncated);
    }
    EXPECT_EQ(layout_text(THAI, st, {full + 1, 0, WrapMode::Word}).lines.size(), 1u);
}

TEST(TextLayout, EnglishWrapsAtSpacesAndTrailingSpacesDoNotCount) {
    TextStyle st;
    st.size = 18;
    const std::string text = "The quick brown fox jumps over the lazy dog";
    // Room for the three words and two units more, whether or not the space after them fits as
    // well.
    const float w = measure_text("The quick brown", st) + 2;
    auto l = layout_text(text, st, {w, 0, WrapMode::Word});
    // The space at a wrap point stays in the text of the line it ends, though the line's width
    // leaves it out.
    EXPECT_EQ(line_texts(l), (std::vector<std::string>{"The quick brown ", "fox jumps over ", "the lazy dog"}));
    EXPECT_FLOAT_EQ(l.lines[0].width, measure_text("The quick brown", st));
}

TEST(TextLayout, LongWordsOverflowCutSmartlyOrAnywhereButNeverInsideACluster) {
    TextStyle st;
    st.size = 20;
    const std::string text = "น้ำน้ำน้ำน้ำน้ำน้ำ go";  // one long Thai run of the same word
    const float w = measure_text("น้ำน้ำ", st) + 1;
    // Includes offset 0, where the first line starts, and is in ascending order, as binary_search
    // needs.
    const auto clusters = grapheme_boundaries(text);
    for (const WrapMode mode : {WrapMode::Word, WrapMode::WordSmart, WrapMode::Arbitrary}) {
        auto l = layout_text(text, st, {w, 0, mode});
        EXPECT_GT(l.lines.size(), 1u) << int(mode);
        for (const auto& line : l.lines) {
            EXPECT_TRUE(std::binary_search(clusters.begin(), clusters.end(), line.begin))
                << "cut inside a cluster, mode " << int(mode);
        }
    }
    // "abcdefghij" has no break inside: Word lets it overflow, WordSmart and Arbitrary cut it.
    const std::string word = "abcdefghij";
    const float ww = measure_text("abcd", st) + 1;
    EXPECT_EQ(layout_text(word, st, {ww, 0, WrapMode::Word}).lines.size(), 1u);
    EXPECT_GT(layout_text(word, st, {ww, 0, WrapMode::WordSmart}).lines.size(), 1u);
    // The same width gives two results: Arbitrary fills the line and cuts "cd" after "ab c", while
    // WordSmart goes back to the space, since "cd" fits on a line of its own.
    auto arb = layout_text("ab cd", st, {measure_text("ab c", st) + 0.5f, 0, WrapMode::Arbitrary});
    EXPECT_EQ(line_texts(arb), (std::vector<std::string>{"ab c", "d"}));
    auto smart = layout_text("ab cd", st, {measure_text("ab c", st) + 0.5f, 0, WrapMode::WordSmart});
    EXPECT_EQ(line_texts(smart), (std::vector<std::string>{"ab ", "cd"}));
}

TEST(TextLayout, LineFeedsStartNewLinesAndEmptyLinesKeepTheirHeight) {
    TextStyle st;
    st.size = 16;
    auto l = layout_text("one\n\nthree", st, {0, 0, WrapMode::None, HAlign::Left, VAlign::Top, 4});
    ASSERT_EQ(l.lines.size(), 3u);
    // The line feed belongs to neither of the lines it separates.
    EXPECT_EQ(line_texts(l), (std::vector<std::string>{"one", "", "three"}));
    const float lh = FontLibrary::default_font()->line_height(16);
    EXPECT_NEAR(l.lines[1].height, lh, 0.01);
    // Spacing goes between lines, not after the last: three lines have two gaps, 2 x 4 = 8.
    EXPECT_NEAR(l.height, 3 * lh + 2 * 4, 0.01);
    EXPECT_NEAR(l.lines[2].top, 2 * lh + 2 * 4, 0.01);
}

TEST(TextLayout, AStyleChangeBetweenALetterAndItsMarksKeepsTheMarksThai) {
    auto whole = layout_text("น้ำ", {}, {});
    // The colour ends between the letter and its marks. Marks shaped without their letter would
    // get a dotted circle to stand on, which would show up as an extra glyph.
    auto split = layout_text(parse_markup("[color=red]น[/color]้ำ"), {});
    ASSERT_EQ(split.lines.size(), 1u);
    EXPECT_EQ(split.lines[0].glyphs.size(), whole.lines[0].glyphs.size()) << "no dotted circle added";
    for (const auto& g : split.lines[0].glyphs) {
        EXPECT_NE(g.glyph, 0u) << "byte " << g.cluster;
        // Face 1 is the Thai fallback; the marks must not go to the base face because their letter
        // is in another span.
        EXPECT_EQ(g.face, 1) << "drawn from the Thai face, byte " << g.cluster;
    }
}

TEST(TextLayout, DegenerateInputsStillGiveSaneLayouts) {
    TextStyle st;
    st.size = 16;
    const float lh = FontLibrary::default_font()->line_height(16);
    auto empty = layout_text("", st, {100, 0, WrapMode::Word});
    // An empty string still makes a line, since its style gives it a height; an empty list of
    // spans, tested below, has no style and makes no line.
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_NEAR(empty.height, lh, 0.01) << "an empty label keeps one line's height";
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(layout_text(std::vector<TextSpan>{}, {}).lines.empty());
    // A box narrower than any letter: one cluster per line, never an endless loop or a split mark.
    for (WrapMode mode : {WrapMode::Arbitrary, WrapMode::WordSmart}) {
        // Even when nothing fits, a line takes at least one cluster, which is what lets wrapping
        // move on to the end of the text.
        auto narrow = layout_text("น้ำab", st, {1, 0, mode});
        EXPECT_EQ(line_texts(narrow), (std::vector<std::string>{"น้ำ", "a", "b"})) << int(mode);
    }
    TextStyle tiny = st;
    tiny.size = 0;
    EXPECT_GT(layout_text("x", tiny, {}).height, 0) << "sizes below 1 are drawn at 1";
    auto ell = layout_text("abc", st, {1, 0, WrapMode::None, HAlign::Left, VAlign::Top, 0, 0, true});
    EXPECT_TRUE(ell.truncated);
    // The line itself is still there, but it keeps no byte of the text.
    EXPECT_EQ(ell.lines[0].end, 0u) << "nothing fits beside the dots";
}

TEST(TextLayout, ControlCharactersShowNoBoxes) {
    TextStyle st;
    st.size = 16;
    // One carriage return stands before a line feed and one stands alone at the end. Both vanish
    // from the lines, and the last one does not start a third line.
    auto crlf = layout_text("one\r\ntwo\r", st, {});
    EXPECT_EQ(line_texts(crlf), (std::vector<std::string>{"one", "two"}));
    EXPECT_FLOAT_EQ(crlf.lines[1].width, measure_text("two", st));
    auto tab = layout_text("a\tb", st, {});
    for (const auto& g : tab.lines[0].glyphs) EXPECT_NE(g.glyph, 0u) << "byte " << g.cluster;
    // The width is the same wherever the tab stands; it does not move on to a column.
    EXPECT_NEAR(tab.width, measure_text("a    b", st), 0.01) << "a tab is four spaces";
}

TEST(TextLayout, EllipsisCutsWholeClustersUntilTheDotsFit) {
    TextStyle st;
    st.size = 20;
    struct Case {
        std::string text;
        float width;
    };
    const std::vector<Case> cases = {
        {"A rather long caption for a button", 120},
        {"น้ำน้ำน้ำน้ำน้ำน้ำน้ำน้ำ", 70},
        {"ผู้เล่นยินดีต้อนรับ", 60},
    };
    for (const auto& c : cases) {
        // The last option turns the ellipsis on. Without wrapping, the single line is cut from its
        // end until the text left and the dots fit the width together.
        auto l = layout_text(c.text, st, {c.width, 0, WrapMode::None, HAlign::Left, VAlign::Top, 0, 0, true});
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_TRUE(l.truncated) << c.text;
        EXPECT_LE(l.width, c.width + 0.01f) << c.text;
        const auto clusters = grapheme_boundaries(c.text);
        // The cut must be a cluster boundary, or a Thai letter would lose its marks before the
        // dots.
        EXPECT_TRUE(std::binary_search(clusters.begin(), clusters.end(), l.lines[0].end)) << c.text;
        EXPECT_LT(l.lines[0].end, c.text.size());
        EXPECT_GT(l.lines[0].end, 0u) << "something of the text stays";
        // The dots are glyphs after the kept text.
        EXPECT_EQ(l.lines[0].glyphs.back().cluster, l.lines[0].end);
    }
    // A text that fits is left alone.
    auto fits = layout_text("Short", st, {200, 0, WrapMode::None, HAlign::Left, VAlign::Top, 0, 0, true});
    EXPECT_FALSE(fits.truncated);
    EXPECT_EQ(fits.shown_text(), "Short");
}

TEST(TextLayout, MaxLinesDropsTheRestAndEllipsizesTheLastKeptLine) {
    TextStyle st;
    st.size = 18;
    // Two lines at most, with the ellipsis on: the text goes on after the second line, so that
    // line must give up clusters for the dots and still fit in 90.
    auto l = layout_text(THAI, st, {90, 0, WrapMode::Word, HAlign::Left, VAlign::Top, 0, 2, true});
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_TRUE(l.truncated);
    EXPECT_LE(l.lines[1].width, 90.01f);
    auto plain = layout_text(THAI, st, {90, 0, WrapMode::Word, HAlign::Left, VAlign::Top, 0, 2, false});
    EXPECT_EQ(plain.lines.size(), 2u);
    // Without the ellipsis the last glyph comes from the kept text, so its cluster lies before the
    // line's end; dots would sit exactly at it.
    EXPECT_EQ(plain.lines[1].glyphs.back().cluster < plain.lines[1].end, true);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
    TextStyle st;
    st.size = 16;
    const float w = measure_text("Hi", st);
    struct Case {
        HAlign h;
        VAlign v;
        float x, top;
    };
    const float lh = FontLibrary::default_font()->line_height(16);
    const std::vector<Case> cases = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Center, std::floor((100 - w) / 2), std::floor((50 - lh) / 2)},
        {HAlign::Right, VAlign::Bottom, std::floor(100 - w), std::floor(50 - lh)},
    };
    for (const auto& c : cases) {
        auto l = layout_text("Hi", st, {100, 50, WrapMode::Word, c.h, c.v});
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_FLOAT_EQ(l.lines[0].x, c.x);
        EXPECT_FLOAT_EQ(l.lines[0].top, c.top);
        EXPECT_FLOAT_EQ(l.lines[0].glyphs.front().x, c.x) << "the first glyph starts at the line's edge";
        // A glyph's y is its baseline, which lies the font's ascent below the top of the line.
        EXPECT_NEAR(l.lines[0].glyphs.front().y, c.top + FontLibrary::default_font()->ascent(16), 0.01);
    }
}

TEST(TextLayout, FontSettingsChangeAdvances) {
    auto face = FontLibrary::face(FontLibrary::NOTO_SANS);
    ASSERT_TRUE(face);
    const std::string text = "ab cd";  // 5 glyphs, one space
    // Builds a new font around the same face for each case, so the settings alone account for a
    // change in width. By position they are embolden, slant, stretch, glyph spacing and space
    // spacing.
    auto width = [&](FontSettings fs) {
        TextStyle st;
        st.font = Font::make({face}, fs);
        st.size = 20;
        return measure_text(text, st);
    };
    const float base = width({});
    // Spacing follows the last glyph too: 5 x 3 = 15, not 4 x 3.
    EXPECT_NEAR(width({0, 0, 1, 3, 0}), base + 5 * 3, 0.01) << "glyph spacing after each glyph";
    EXPECT_NEAR(width({0, 0, 1, 0, 7}), base + 7, 0.01) << "space spacing on the one space";
    EXPECT_NEAR(width({0, 0, 1.5f, 0, 0}), base * 1.5f, 0.01) << "stretch";
    // 1.6 x 20 / 16 = 2 for each of the five glyphs, 10 in all.
    EXPECT_NEAR(width({1.6f, 0, 1, 0, 0}), base + 5 * 2.0f, 0.01) << "emboldening widens by size/16 per unit";
    EXPECT_NEAR(width({0, 0.3f, 1, 0, 0}), base, 0.01) << "slant leaves advances alone";
}

TEST(TextLayout, BoldUsesTheCompanionFontOrEmboldens) {
    TextStyle plain;
    plain.size = 20;
    TextStyle bold = plain;
    bold.bold = true;
    const float with_companion = measure_text("Hero", bold);
    // Bold text in the default font must measure the same as text set directly in its bold
    // companion.
    EXPECT_NEAR(with_companion, measure_text("Hero", {FontLibrary::default_font()->bold(), 20}), 0.01);

    auto face = FontLibrary::face(FontLibrary::NOTO_SANS);
    TextStyle synth;
    // A font made from a single face has no bold companion, so bold has to be made by emboldening.
    synth.font = Font::make({face});
    synth.size = 20;
    const float regular = measure_text("Hero", synth);
    synth.bold = true;
    // Four letters, each wider by SYNTHETIC_BOLD times size / 16, the same rule as for the
    // embolden setting above.
    EXPECT_NEAR(measure_text("Hero", synth), regular + 4 * Font::SYNTHETIC_BOLD * 20 / 16.0f, 0.01);
}

TEST(TextLayout, LinksReportTheirMetaUnderThePointer) {
    TextStyle st;
    st.size = 16;
    auto l = layout_text(parse_markup("Lv 3 [url=p:42:Bob][b]Bob[/b][/url]: hi", st), {});
    // The bold tag inside the link starts a new span, but the link is still one box.
    ASSERT_EQ(l.links.size(), 1u);
    const auto& box = l.links[0];
    EXPECT_EQ(box.meta, "p:42:Bob");
    // Glyph 5, as the tags leave no glyphs: "Lv 3 " takes 0 to 4.
    EXPECT_NEAR(box.x, l.lines[0].glyphs[5].x, 0.01) << "starts at the B";
    EXPECT_GT(box.x, measure_text("Lv 3", st));
    // The style is given by position: a null font stands for the default one, then size 16, no
    // colour set, and bold on.
    EXPECT_NEAR(box.w, measure_text("Bob", {nullptr, 16, {}, true}), 0.01);
    ASSERT_NE(l.link_at(box.x + 1, box.y + 2), nullptr);
    EXPECT_EQ(*l.link_at(box.x + 1, box.y + 2), "p:42:Bob");
    EXPECT_EQ(l.link_at(box.x - 2, box.y + 2), nullptr);
    EXPECT_EQ(l.link_at(box.x + box.w + 2, box.y + 2), nullptr);
}

TEST(TextLayout, CharactersAreCodePointsAndCutsLandOnClusters) {
    auto l = layout_text("น้ำปั้น", {}, {});
    EXPECT_EQ(l.char_count(), 7u);
    struct Case {
        size_t chars, offset;
    };
    // A count that ends inside a cluster falls back to that cluster's start: 5 gives 9, as the
    // second cluster needs 6 code points to reach byte 18. Counts past the end stop at 21, the
    // length of the text.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 9}, Case{5, 9}, Case{6, 18}, Case{7, 21}, Case{99, 21}}) {
        EXPECT_EQ(l.cut_offset(c.chars), c.offset) << c.chars;
    }
}

TEST(TextLayout, CaretsStandBetweenClustersAndClicksFindTheNearest) {
    TextStyle st;
    st.size = 20;
    const std::string text = "น้ำปั้น ok";
    auto l = layout_text(text, st, {});
    EXPECT_FLOAT_EQ(l.caret_at(0).x, 0);
    EXPECT_NEAR(l.caret_at(9).x, measure_text("น้ำ", st), 0.01);
    EXPECT_NEAR(l.caret_at(text.size()).x, l.width, 0.01);
    // A click lands on the nearest caret stop, never inside a cluster.
    const float mid_first = measure_text("น้ำ", st) * 0.4f;
    // The middle of the cluster decides: at 0.4 of its width the start is nearer, at 0.6 its end
    // at byte 9.
    EXPECT_EQ(l.offset_at(mid_first, 5), 0u);
    EXPECT_EQ(l.offset_at(measure_text("น้ำ", st) * 0.6f, 5), 9u);
    // Points outside the line go to its nearest end instead of giving no offset.
    EXPECT_EQ(l.offset_at(-50, 5), 0u);
    EXPECT_EQ(l.offset_at(9999, 5), text.size());

    // Wrapped: the caret at a wrap point starts the next line; clicks pick the line by height.
    auto w = layout_text("alpha beta gamma", st, {measure_text("alpha beta", st) + 1, 0, WrapMode::Word});
    ASSERT_EQ(w.lines.size(), 2u);
    // Byte 11 is both the end of the first line and the start of the second, so the caret has to
    // choose one.
    const size_t g = std::string("alpha beta ").size();
    EXPECT_EQ(w.caret_at(g).line, 1u);
    EXPECT_FLOAT_EQ(w.caret_at(g).x, 0);
    EXPECT_EQ(w.caret_at(3).line, 0u);
    // Two units below the top of the second line, to be clearly within it and not on the border
    // between the lines.
    EXPECT_EQ(w.offset_at(0, w.lines[1].top + 2), g);
    EXPECT_EQ(w.offset_at(9999, w.lines[1].top + 2), std::string("alpha beta gamma").size());
}

TEST(TextLayout, CachedShapingGivesTheSameGlyphsAndStaysBounded) {
    auto& shaper = TextShaper::for_thread();
    TextStyle st;
    st.size = 22;
    // Other tests on this thread may have shaped the same runs already; without clearing, the
    // first layout would not be a cold one.
    shaper.clear_cache();
    const auto cold = layout_text("Stage 12 ด่านที่ น้ำ", st, {});
    const auto warm = layout_text("Stage 12 ด่านที่ น้ำ", st, {});
    ASSERT_EQ(cold.lines[0].glyphs.size(), warm.lines[0].glyphs.size());
    for (size_t i = 0; i < cold.lines[0].glyphs.size(); ++i) {
        EXPECT_EQ(cold.lines[0].glyphs[i].glyph, warm.lines[0].glyphs[i].glyph);
        EXPECT_FLOAT_EQ(cold.lines[0].glyphs[i].x, warm.lines[0].glyphs[i].x);
    }
    // The same run at another size is scaled from the same cached shape.
    st.size = 44;
    const auto big = layout_text("Stage 12 ด่านที่ น้ำ", st, {});
    // 44 is twice 22, so the width must double. Advances rounded to whole pixels at each size
    // would drift further apart than the tolerance allows.
    EXPECT_NEAR(big.width, 2 * cold.width, 0.05);
    // Each number is a different text, ten more than the cache may hold, so it must drop entries
    // to stay within the limit.
    for (int i = 0; i < int(TextShaper::CACHE_LIMIT) + 10; ++i) layout_text(std::to_string(i), st, {});
    EXPECT_LE(shaper.cached_runs(), TextShaper::CACHE_LIMIT);
}

TEST(TextLayout, MixedSizesShareABaseline) {
    auto l = layout_text(parse_markup("small [font_size=40]BIG[/font_size] small", {nullptr, 14}), {});
    ASSERT_EQ(l.lines.size(), 1u);
    const float baseline = l.lines[0].baseline;
    // Small and large glyphs sit on the line's one baseline instead of being aligned by their
    // tops.
    for (const auto& g : l.lines[0].glyphs) EXPECT_FLOAT_EQ(g.y, baseline);
    // The largest size sets the height of the line; the spans at 14 add nothing to it.
    EXPECT_NEAR(l.lines[0].height, FontLibrary::default_font()->line_height(40), 0.01);
}

}  // namespace
}  // namespace torlune::render

/*
 * Checks where text may be cut: between clusters, at caret stops and at line breaks. Offsets are
 * bytes into UTF-8 text, where a Thai code point takes three. text_segments turns a list of
 * offsets into the pieces they mark, so the expected values can be written as plain strings.
 */
#include "render/text/text_boundaries.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/text_segments.hpp"

namespace torlune::render {
namespace {

using test::text_segments;

TEST(TextBoundaries, GraphemeClustersKeepThaiMarksWithTheirLetter) {
    struct Case {
        std::string text;
        std::vector<std::string> clusters;
    };
    const std::vector<Case> cases = {
        {"น้ำปั้น", {"น้ำ", "ปั้", "น"}},
        {"ที่ นี้", {"ที่", " ", "นี้"}},
        {"ผู้", {"ผู้"}},
        {"ab", {"a", "b"}},
        {"a\r\nb\n", {"a", "\r\n", "b", "\n"}},
        {"x\r\nน้ำ", {"x", "\r\n", "น้ำ"}},
        {"e\u0301x", {"e\u0301", "x"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_segments(c.text, grapheme_boundaries(c.text)), c.clusters) << c.text;
        EXPECT_EQ(grapheme_count(c.text), c.clusters.size()) << c.text;
    }
}

TEST(TextBoundaries, CaretStopsStepWholeClusters) {
    const std::string t = "น้ำปั้น";  // 7 code points, 3 clusters
    std::vector<size_t> forward;
    // Each step must move forward until it reaches t.size(), or the loop would not end. Two
    // clusters of three code points give 0, 9 and 18, and the last letter ends at byte 21.
    for (size_t at = 0; at < t.size(); at = next_caret_stop(t, at)) forward.push_back(at);
    EXPECT_EQ(forward, (std::vector<size_t>{0, 9, 18}));
    EXPECT_EQ(next_caret_stop(t, t.size()), t.size());
    EXPECT_EQ(prev_caret_stop(t, t.size()), 18u);
    EXPECT_EQ(prev_caret_stop(t, 18), 9u);
    // Byte 4 is in the middle of the second code point, which takes bytes 3 to 5.
    EXPECT_EQ(prev_caret_stop(t, 4), 0u) << "inside a cluster snaps to its start";
    EXPECT_EQ(prev_caret_stop(t, 0), 0u);
    EXPECT_EQ(erase_last_grapheme(t), "น้ำปั้");
    EXPECT_EQ(erase_last_grapheme("ปั้"), "");
    // The number counts clusters, not bytes: 2 keeps the first 18 bytes, and 9 is more than the
    // three there are, so the text comes back whole.
    EXPECT_EQ(grapheme_left(t, 2), "น้ำปั้");
    EXPECT_EQ(grapheme_left(t, 9), t);
}

TEST(TextBoundaries, LineBreaksFallBetweenThaiWordsAndAfterSpaces) {
    const std::string thai = "สวัสดีครับผู้เล่นยินดีต้อนรับสู่เกม";
    EXPECT_EQ(text_segments(thai, line_break_offsets(thai)),
              (std::vector<std::string>{"สวัสดี", "ครับ", "ผู้เล่น", "ยินดี", "ต้อนรับ", "สู่", "เกม"}));
    const std::string en = "Hello brave hero";
    // A space stays with the word before it, so the joined pieces give the text back.
    EXPECT_EQ(text_segments(en, line_break_offsets(en)), (std::vector<std::string>{"Hello ", "brave ", "hero"}));
}

}  // namespace
}  // namespace torlune::render

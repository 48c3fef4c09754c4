// Thai line breaking of the game's own texts: the word list's words stay whole on a line, ICU's
// breaks stay everywhere else, and no line begins with a mark, a following vowel, ๆ or ฯ.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/text/text_boundaries.hpp"
#include "render/text/text_layout.hpp"
#include "render/text/thai_words.hpp"
#include "render/text_segments.hpp"

namespace torlune::render {
namespace {

using test::line_texts;
using test::text_segments;

TEST(ThaiWrap, ListedWordsStandOnlyOnSyllableEdgesAndTheLongestWins) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"ไม่พบผู้เล่น", {"ผู้เล่น"}},
        {"เลเวลอัป! Lv.5", {"เลเวลอัป"}},         // not "เลเวล" and then a stray "อัป"
        {"เช็คอินกิลด์: EXP กิลด์ +20", {"เช็คอิน", "กิลด์", "กิลด์"}},
        {"เกิลด์", {}},                            // "กิลด์" after a leading vowel is another syllable
        {"แชทะ", {}},                              // ... and before ะ, which finishes its syllable
        {"รูนส์", {}},                             // ... and before a silent letter
        {"Guild", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const ThaiWord& w : find_thai_words(c.text)) found.push_back(c.text.substr(w.begin, w.end - w.begin));
        EXPECT_EQ(found, c.words) << c.text;
    }
}

TEST(ThaiWrap, BreakOffsetsKeepTheGamesWordsWholeAndIcusBreaksElsewhere) {
    struct Case {
        std::string text;
        std::vector<std::string> segments;
    };
    const std::vector<Case> cases = {
        // A compound ICU splits at a point inside: the point goes.
        {"ไม่พบผู้เล่น", {"ไม่", "พบ", "ผู้เล่น"}},
        {"ความเสียหาย 100%", {"ความเสียหาย ", "100%"}},
        {"เรียนบท “ก้าวแรก” ให้จบ", {"เรียน", "บท ", "“ก้าวแรก” ", "ให้", "จบ"}},
        // A word ICU misreads with its neighbours ("ออก|จา|กกิ|ลด์"): the run is read again.
        {"คุณเพิ่งออกจากกิลด์", {"คุณ", "เพิ่ง", "ออก", "จาก", "กิลด์"}},
        {"เลเวลบัญชีของคุณ", {"เลเวล", "บัญชี", "ของ", "คุณ"}},
        // The items' names, which ICU cuts after their first word: the dungeon card's Awaken Shard
        // ("เศษ|ปลุกพลัง") and Hero Shard ("เศษ|ฮีโร่").
        {"บอสเพื่อรับเศษปลุกพลังและเศษฮีโร่", {"บอส", "เพื่อ", "รับ", "เศษปลุกพลัง", "และ", "เศษฮีโร่"}},
        {"ไอเทมนี้ขายในตลาดไม่ได้", {"ไอเทม", "นี้", "ขาย", "ใน", "ตลาด", "ไม่", "ได้"}},
        // The stamina word and the pass's name, which ICU cuts into syllables.
        {"ซื้อสเตมินา", {"ซื้อ", "สเตมินา"}},
        {"ต้องมีโดวีวู รูวูก่อน", {"ต้อง", "มี", "โดวีวู ", "รูวู", "ก่อน"}},
        // ... or glues a neighbour's letter to it ("ทด|สอ|บอัลฟา").
        {"ระหว่างการทดสอบอัลฟา", {"ระหว่าง", "การ", "ทดสอบ", "อัลฟา"}},
        // A listed name inside a longer word ICU knows is left alone.
        {"อะลูมิเนียม", {"อะลูมิเนียม"}},
        // No listed word: ICU's breaks as they are.
        {"ยินดีต้อนรับสู่เกม", {"ยินดี", "ต้อนรับ", "สู่", "เกม"}},
        {"ไม่มีรางวัล", {"ไม่มี", "รางวัล"}},
        // Numbers and Latin keep their breaks after spaces.
        {"รับ 100 ทอง", {"รับ ", "100 ", "ทอง"}},
        {"Lv.5 ฮีโร่", {"Lv.5 ", "ฮีโร่"}},
        {"EXP ผู้เล่น +5", {"EXP ", "ผู้เล่น ", "+5"}},
        // ๆ stays on the line of its word even after a space.
        {"เล่นเร็ว ๆ นี้", {"เล่น", "เร็ว ๆ ", "นี้"}},
        // A line feed still ends a line.
        {"กิลด์\nๆ", {"กิลด์\n", "ๆ"}},
    };
    for (const auto& c : cases) EXPECT_EQ(text_segments(c.text, line_break_offsets(c.text)), c.segments) << c.text;
}

TEST(ThaiWrap, LinesNeverBeginAfterALeadingVowelOrBeforeAFollowingOne) {
    struct Case {
        std::string text;
        size_t offset;
        bool may;
    };
    const std::string game = "เกม";  // เ | ก | ม as clusters
    const std::string kaa = "กาะ";
    const std::vector<Case> cases = {
        {game, 0, true},  {game, 3, false},         {game, 6, true},        {game, game.size(), true},
        {kaa, 3, false},  {kaa, 6, false},           {"ดีๆ", 6, false},       {"กรุงเทพฯ", 21, false},
        {"a b", 2, true}, {"ฮีโร่ Lv.5", 16, true},
    };
    for (const auto& c : cases) EXPECT_EQ(may_start_line(c.text, c.offset), c.may) << c.text << " @" << c.offset;
}

TEST(ThaiWrap, NarrowLabelsWrapBetweenWordsAndCutTooLongOnesAtSyllables) {
    TextStyle st;
    st.size = 20;
    struct Case {
        std::string text;
        std::string fits;  // the width is this prefix's, plus a pixel
        WrapMode mode;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // The compound moves to the next line whole.
        {"ไม่พบผู้เล่น", "ไม่พบผู้", WrapMode::Word, {"ไม่พบ", "ผู้เล่น"}},
        {"คุณเพิ่งออกจากกิลด์", "คุณเพิ่งออกจากกิ", WrapMode::Word, {"คุณเพิ่งออกจาก", "กิลด์"}},
        // An ordinary break ICU gives is kept.
        {"ยินดีต้อนรับ", "ยินดีต้อน", WrapMode::Word, {"ยินดี", "ต้อนรับ"}},
        // Mixed with numbers and Latin.
        {"รับ 100 ทอง", "รับ 100 ท", WrapMode::Word, {"รับ 100 ", "ทอง"}},
        {"Lv.5 ฮีโร่", "Lv.5 ฮี", WrapMode::Word, {"Lv.5 ", "ฮีโร่"}},
        {"เล่นเร็ว ๆ นี้", "เล่นเร็ว ", WrapMode::Word, {"เล่น", "เร็ว ๆ ", "นี้"}},
        // A word alone wider than the line: Word lets it overflow, WordSmart and Arbitrary cut it
        // where a line may begin ("ตา|เก|ม", never "ตาเ|กม").
        {"ความเสียหาย", "ความเสีย", WrapMode::Word, {"ความเสียหาย"}},
        {"ตาเกม", "ตาเ", WrapMode::Arbitrary, {"ตา", "เก", "ม"}},
        {"ตาเกม", "ตาเ", WrapMode::WordSmart, {"ตา", "เก", "ม"}},
        // Narrower than any syllable: still cut, at a cluster.
        {"กา", "ก", WrapMode::WordSmart, {"ก", "า"}},
    };
    for (const auto& c : cases) {
        const float width = measure_text(c.fits, st) + 1;
        auto l = layout_text(c.text, st, {width, 0, c.mode});
        EXPECT_EQ(line_texts(l), c.lines) << c.text << ", mode " << int(c.mode);
        const auto clusters = grapheme_boundaries(c.text);
        for (const auto& line : l.lines) {
            EXPECT_TRUE(std::binary_search(clusters.begin(), clusters.end(), line.begin)) << c.text;
        }
    }
}

TEST(ThaiWrap, EllipsisNeverLeavesALeadingVowelWithoutItsConsonant) {
    TextStyle st;
    st.size = 20;
    const std::string text = "กาเกมใหม่";
    const float dots = measure_text("\u2026", st);
    // Room for "กาเ…" but not "กาเก…": the cut falls before "เ", not after it.
    auto l = layout_text(text, st, {measure_text("กาเ", st) + dots + 0.5f, 0, WrapMode::None, HAlign::Left, VAlign::Top, 0, 0, true});
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_TRUE(l.truncated);
    EXPECT_EQ(text.substr(0, l.lines[0].end), "กา");
    EXPECT_LE(l.width, measure_text("กาเ", st) + dots + 0.5f);
}

}  // namespace
}  // namespace torlune::render

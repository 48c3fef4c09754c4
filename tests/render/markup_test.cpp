/*
 * Turns parsed markup into short strings, so that whole lists of styled spans can be compared
 * against tables. A markup string goes through parse_markup, then each span through describe,
 * which names the attributes that differ from a default TextStyle and writes colours with hex.
 * Other tests call the escaping, stripping and colour functions directly. The tests share no
 * state, so they can run in any order.
 */
#include "render/text/markup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace torlune::render {
namespace {

std::string hex(const Color& c) {
    char buf[16];
    // Rounds to the nearest byte: 0.5 * 255 = 127.5 becomes 128, written 80. Nothing is clamped
    // here, so a component of 2 would print as 1fe and spoil the six-digit form.
    auto v = [](float f) { return static_cast<int>(std::lround(f * 255)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v(c.r), v(c.g), v(c.b));
    std::string s = buf;
    // Alpha appears only when it is not fully opaque, which keeps "#ff0000" and "#ff000080"
    // distinct in the expected strings.
    if (v(c.a) != 255) {
        std::snprintf(buf, sizeof buf, "%02x", v(c.a));
        s += buf;
    }
    return s;
}

// "text" followed by the attributes that differ from the base style.
std::string describe(const TextSpan& s) {
    const TextStyle base;
    std::string d = "'" + s.text + "'";
    if (s.style.bold) d += " b";
    if (s.style.italic) d += " i";
    if (s.style.underline) d += " u";
    if (!(s.style.color == base.color)) d += " " + hex(s.style.color);
    // The expected "size24" relies on an integer size; std::to_string would write a float as
    // 24.000000.
    if (s.style.size != base.size) d += " size" + std::to_string(s.style.size);
    if (s.style.outline_size) d += " outline" + std::to_string(s.style.outline_size);
    // The table's outline_color=#000000 case expects no "oc" part, so it passes only while black
    // is the default outline colour.
    if (!(s.style.outline_color == base.outline_color)) d += " oc" + hex(s.style.outline_color);
    if (!s.style.meta.empty()) d += " url=" + s.style.meta;
    if (s.style.rainbow) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " rainbow(%.2f,%.2f,%.2f)", s.style.rainbow->freq, s.style.rainbow->sat,
                      s.style.rainbow->val);
        d += buf;
    }
    return d;
}

std::vector<std::string> parse(const std::string& m) {
    std::vector<std::string> out;
    for (const auto& s : parse_markup(m)) out.push_back(describe(s));
    return out;
}

TEST(Markup, ParsesTagsNestingAndShowsBadTagsLiterally) {
    struct Case {
        std::string markup;
        std::vector<std::string> spans;
    };
    // A [url] without a value takes the text up to its closing tag as its link, so in [b]A[/b]B
    // both spans carry url=AB. A rejected tag stays in the surrounding span instead of starting a
    // new one: x[/i]y inside [b] is one bold span.
    const std::vector<Case> cases = {
        {"plain", {"'plain'"}},
        {"a [b]bold[/b] c", {"'a '", "'bold' b", "' c'"}},
        {"[b]x [i]y[/i][/b]", {"'x ' b", "'y' b i"}},
        {"[color=#ff8a70]Notice[/color]", {"'Notice' #ff8a70"}},
        {"[color=coral]c[/color][color=#0f0]g[/color][color=ff000080]r[/color]",
         {"'c' #ff7f50", "'g' #00ff00", "'r' #ff000080"}},
        {"[font_size=24]big[/font_size]", {"'big' size24"}},
        {"[outline_size=6][outline_color=#000000]o[/outline_color][/outline_size]", {"'o' outline6"}},
        {"[u]line[/u]", {"'line' u"}},
        {"[url=p:7:Ann]Ann[/url]: hi", {"'Ann' url=p:7:Ann", "': hi'"}},
        {"[url]https://x.example[/url]", {"'https://x.example' url=https://x.example"}},
        {"[url][b]A[/b]B[/url]", {"'A' b url=AB", "'B' url=AB"}},
        {"[rainbow freq=0.28 sat=0.75 val=1.0]Bob: hi[/rainbow]", {"'Bob: hi' rainbow(0.28,0.75,1.00)"}},
        {"[rainbow]x[/rainbow]", {"'x' rainbow(1.00,0.80,0.80)"}},
        {"[rainbow][b]Bob[/b]: yo[/rainbow]", {"'Bob' b rainbow(1.00,0.80,0.80)", "': yo' rainbow(1.00,0.80,0.80)"}},
        // Bad tags are text.
        {"[foo]x[/foo]", {"'[foo]x[/foo]'"}},
        {"[b]x[/i]y[/b]", {"'x[/i]y' b"}},
        {"x[/b]", {"'x[/b]'"}},
        {"[color=nocolour]x[/color]", {"'[color=nocolour]x[/color]'"}},
        {"[color=#12345]x", {"'[color=#12345]x'"}},
        {"[font_size=abc]x", {"'[font_size=abc]x'"}},
        {"[font_size=0]x", {"'[font_size=0]x'"}},
        {"[rainbow speed=2]x", {"'[rainbow speed=2]x'"}},
        {"[b=1]x", {"'[b=1]x'"}},
        {"a [ b", {"'a [ b'"}},
        {"[]", {"'[]'"}},
        {"[[b]x[/b]]", {"'['", "'x' b", "']'"}},
        // Unclosed tags run to the end.
        {"[b]open", {"'open' b"}},
        // Escapes.
        {"[lb]b[rb] is bold", {"'[b] is bold'"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.markup), c.spans) << c.markup;
}

TEST(Markup, EscapedPlayerTextNeverActsAsMarkup) {
    // The "[lb]" entry is itself an escape. It has to become "[lb]lb[rb]", so the two brackets
    // must be replaced in one pass; a second pass would rewrite the brackets the first one added.
    const std::vector<std::string> typed = {"[b]gold[/b]", "[url=evil]click[/url]", "a]b[c", "[lb]", "]]["};
    for (const auto& t : typed) {
        // Brackets kept as typed.
        auto spans = parse_markup("[color=#fff3e6]" + escape_markup(t) + "[/color]");
        // Ends the test before spans[0] is read from an empty list.
        ASSERT_EQ(spans.size(), 1u) << t;
        EXPECT_EQ(spans[0].text, t);
        EXPECT_FALSE(spans[0].style.bold);
        EXPECT_TRUE(spans[0].style.meta.empty());
        // Full-width look-alikes, as the chat and the shout banner show them.
        auto fw = parse_markup("[b]" + escape_markup_fullwidth(t) + "[/b]");
        ASSERT_EQ(fw.size(), 1u) << t;
        EXPECT_EQ(fw[0].text.find('['), std::string::npos);
        EXPECT_EQ(fw[0].text.find(']'), std::string::npos);
    }
    EXPECT_EQ(escape_markup_fullwidth("[b]x[/b]"), "［b］x［/b］");
    EXPECT_EQ(escape_markup("a[b]"), "a[lb]b[rb]");
    // Stripping also resolves the escapes, so the result can hold real brackets and has to be
    // escaped again before it goes back into markup.
    EXPECT_EQ(strip_markup("[b]Lv[/b] [color=red]3[/color] [lb]x[rb]"), "Lv 3 [x]");
}

TEST(Markup, ColoursParseFromHexAndNames) {
    struct Case {
        std::string text;
        std::string hex;  // empty: not a colour
    };
    // Short forms double each digit: #0f08 becomes 00 ff 00 88. Names ignore case, but not after a
    // hash, so "#red" fails.
    const std::vector<Case> cases = {
        {"#ff8a70", "#ff8a70"}, {"ff8a70", "#ff8a70"}, {"#FFF", "#ffffff"}, {"#0f08", "#00ff0088"},
        {"#11223344", "#11223344"}, {"red", "#ff0000"}, {"Gold", "#ffd700"}, {"#12345", ""},
        {"#ggg", ""}, {"", ""}, {"#red", ""}, {"blurple", ""},
    };
    for (const auto& c : cases) {
        auto col = parse_color(c.text);
        EXPECT_EQ(col ? hex(*col) : "", c.hex) << c.text;
        if (col) { EXPECT_EQ(color_hex(*col), c.hex) << "written back the same way: " << c.text; }
    }
    EXPECT_EQ(color_hex(Color(2, -1, 0.5f)), "#ff0080") << "clamped";
}

TEST(Markup, RainbowHueWrapsAroundTheColourWheel) {
    EXPECT_EQ(hex(hsv_color(0.0f, 1, 1)), "#ff0000");
    EXPECT_EQ(hex(hsv_color(1.0f / 3, 1, 1)), "#00ff00");
    EXPECT_EQ(hex(hsv_color(2.0f / 3, 1, 1)), "#0000ff");
    // Hue counts in whole turns, so 1.25 and -0.75 both mean 0.25. The negative case fails if only
    // the fraction is kept and no turn is added.
    EXPECT_EQ(hex(hsv_color(1.25f, 1, 1)), hex(hsv_color(0.25f, 1, 1)));
    EXPECT_EQ(hex(hsv_color(-0.75f, 1, 1)), hex(hsv_color(0.25f, 1, 1)));
    EXPECT_EQ(hex(hsv_color(0.5f, 0, 0.5f)), "#808080");
}

}  // namespace
}  // namespace torlune::render

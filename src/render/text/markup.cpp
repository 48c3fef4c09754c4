/*
 * Parses bracket markup into spans of text with one style apiece, and holds the helpers that strip
 * or escape it and convert colours. Parser walks the input once, keeping a stack whose top is the
 * style in force: an opening tag pushes a changed copy and the matching closing tag pops it.
 * Whatever is not a valid tag comes out as plain text, so bad markup stays visible and nothing
 * fails. strip_markup runs the same parser, so both agree on what a tag is.
 */
#include "render/text/markup.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/text_util.hpp"

namespace torlune::render {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// Names must be lower case, because parse_color lowers its input before comparing. The order does
// not matter to the linear search.
constexpr std::array<NamedColor, 48> NAMED_COLORS{{
    {"aqua", 0x00ffff},      {"black", 0x000000},     {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"coral", 0xff7f50},     {"crimson", 0xdc143c},   {"cyan", 0x00ffff},      {"dark_gray", 0xa9a9a9},
    {"dark_green", 0x006400}, {"dark_red", 0x8b0000}, {"fuchsia", 0xff00ff},   {"gold", 0xffd700},
    {"gray", 0xbebebe},      {"green", 0x00ff00},     {"grey", 0xbebebe},      {"hot_pink", 0xff69b4},
    {"indigo", 0x4b0082},    {"ivory", 0xfffff0},     {"khaki", 0xf0e68c},     {"lavender", 0xe6e6fa},
    {"light_blue", 0xadd8e6}, {"light_gray", 0xd3d3d3}, {"light_green", 0x90ee90}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff},   {"maroon", 0xb03060},    {"navy_blue", 0x000080}, {"olive", 0x808000},
    {"orange", 0xffa500},    {"orange_red", 0xff4500}, {"orchid", 0xda70d6},   {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},      {"purple", 0xa020f0},    {"red", 0xff0000},       {"salmon", 0xfa8072},
    {"silver", 0xc0c0c0},    {"sky_blue", 0x87ceeb},  {"snow", 0xfffafa},      {"tan", 0xd2b48c},
    {"teal", 0x008080},      {"tomato", 0xff6347},    {"turquoise", 0x40e0d0}, {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},     {"white", 0xffffff},     {"yellow", 0xffff00},    {"yellow_green", 0x9acd32},
}};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one pair of matching quotes; a lone quote or a mixed pair is left in place.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::optional<float> parse_float(std::string_view v) {
    v = unquote(v);
    float f = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole text must be a number, so "1.5x" is refused. from_chars also reads "inf" and
    // "nan", which the finite check turns away.
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(f)) return std::nullopt;
    return f;
}

// Both limits are allowed values; a number outside them is refused, not clamped.
std::optional<int> parse_int(std::string_view v, int lo, int hi) {
    v = unquote(v);
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n < lo || n > hi) return std::nullopt;
    return n;
}

// One entry per open tag. It holds the complete style and not just the change, so closing a tag
// needs no undoing: popping brings back the style beneath.
struct Open {
    std::string name;
    TextStyle style;       // the style inside the tag
    size_t url_span = 0;   // first span of an [url] without meta
    bool url_auto = false;
};

class Parser {
public:
    // The bottom entry carries the base style and is never popped, so _top() always has something
    // to return.
    Parser(const TextStyle& base) { _stack.push_back({"", base, 0, false}); }

    // Moves the spans out at the end, so a Parser is good for one run.
    std::vector<TextSpan> run(std::string_view s) {
        size_t pos = 0;
        while (pos < s.size()) {
            const size_t brk = s.find('[', pos);
            if (brk == std::string_view::npos) {
                _text(s.substr(pos));
                break;
            }
            _text(s.substr(pos, brk - pos));
            const size_t close = s.find(']', brk + 1);
            if (close == std::string_view::npos) {
                _text(s.substr(brk));
                break;
            }
            // A tag ends at the first "]", even inside quotes, so a quoted value cannot contain
            // one.
            const std::string_view tag = s.substr(brk + 1, close - brk - 1);
            // _tag must leave the stack and spans untouched when it answers false, since the same
            // characters are then read again as text. For "a[x]b" the pieces "a", "[" and "x]b"
            // join into a single span.
            if (_tag(tag)) {
                pos = close + 1;
            } else {
                _text("[");  // not a tag: show the bracket and read on after it
                pos = brk + 1;
            }
        }
        return std::move(_spans);
    }

private:
    const TextStyle& _top() const { return _stack.back().style; }

    void _text(std::string_view t) {
        if (t.empty()) return;
        // Joining equal neighbours keeps escapes and refused tags from splitting a run of text.
        if (!_spans.empty() && _spans.back().style == _top()) {
            _spans.back().text += t;
        } else {
            _spans.push_back({std::string(t), _top()});
        }
    }

    bool _tag(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag == "lb") return _text("["), true;
        if (tag == "rb") return _text("]"), true;
        if (tag.front() == '/') {
            const std::string_view name = tag.substr(1);
            // Just the innermost open tag can be closed: in "[b][i]x[/b]" the "[/b]" does not
            // match "i" and is shown as text.
            if (_stack.size() < 2 || _stack.back().name != name) return false;
            Open o = std::move(_stack.back());
            _stack.pop_back();
            if (o.url_auto) {
                std::string meta;
                // The link target is the text of every span added since the tag opened, whatever
                // styles nested tags gave them.
                for (size_t i = o.url_span; i < _spans.size(); ++i) meta += _spans[i].text;
                const std::string marker = o.style.meta;
                for (size_t i = o.url_span; i < _spans.size(); ++i) {
                    // Spans of a nested [url=...] have their own meta and keep it; those still
                    // holding this tag's marker get the collected text.
                    if (_spans[i].style.meta == marker) _spans[i].style.meta = meta;
                }
            }
            return true;
        }
        // name, then "=value" or space-separated key=value options
        size_t name_end = tag.find_first_of("= ");
        const std::string_view name = tag.substr(0, name_end);
        std::string_view value;
        if (name_end != std::string_view::npos && tag[name_end] == '=') value = tag.substr(name_end + 1);
        // Starting from the enclosing style makes nested tags add up: "[b][i]" gives bold italic.
        TextStyle st = _top();
        Open o{std::string(name), {}, 0, false};
        // The simple tags accept neither a value nor options, so "[b=1]" and "[b x]" are shown as
        // text.
        const bool bare = name_end == std::string_view::npos;
        if (name == "b" && bare) {
            st.bold = true;
        } else if (name == "i" && bare) {
            st.italic = true;
        } else if (name == "u" && bare) {
            st.underline = true;
        } else if (name == "color" || name == "outline_color") {
            auto c = parse_color(unquote(value));
            if (!c) return false;
            (name == "color" ? st.color : st.outline_color) = *c;
        } else if (name == "font_size") {
            auto n = parse_int(value, 1, 512);
            if (!n) return false;
            st.size = *n;
        } else if (name == "outline_size") {
            auto n = parse_int(value, 0, 64);
            if (!n) return false;
            st.outline_size = *n;
        } else if (name == "url") {
            if (bare) {
                o.url_auto = true;
                o.url_span = _spans.size();
                // The number keeps each marker distinct, so the link's text starts a new span and
                // does not merge into the one before it. That makes url_span the right index.
                st.meta = "\x01url" + std::to_string(++_auto_urls);  // replaced by the text at [/url]
            } else {
                value = unquote(value);
                if (value.empty()) return false;
                st.meta = std::string(value);
            }
        } else if (name == "rainbow") {
            // Takes options, not a value. For "[rainbow freq=1 sat=0.5]" the rest after the name
            // is split at spaces, and the empty first piece is skipped. An unknown key or a bad
            // number refuses the whole tag, while options left out keep the defaults of
            // RainbowEffect.
            if (!value.empty()) return false;
            RainbowEffect fx;
            for (const auto& part : core::split(tag.substr(name.size()), ' ')) {
                if (part.empty()) continue;
                const size_t eq = part.find('=');
                if (eq == std::string::npos) return false;
                auto f = parse_float(std::string_view(part).substr(eq + 1));
                const std::string key = part.substr(0, eq);
                if (!f) return false;
                if (key == "freq") fx.freq = *f;
                else if (key == "sat") fx.sat = *f;
                else if (key == "val") fx.val = *f;
                else return false;
            }
            st.rainbow = fx;
        } else {
            return false;
        }
        o.style = std::move(st);
        _stack.push_back(std::move(o));
        return true;
    }

    std::vector<Open> _stack;
    std::vector<TextSpan> _spans;
    int _auto_urls = 0;
};

std::string replace_brackets(std::string_view text, std::string_view lb, std::string_view rb) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '[') out += lb;
        else if (c == ']') out += rb;
        else out += c;
    }
    return out;
}

}  // namespace

std::vector<TextSpan> parse_markup(std::string_view markup, const TextStyle& base) {
    return Parser(base).run(markup);
}

// Tags that parse_markup refuses stay in the result, and "[lb]" comes out as "[".
std::string strip_markup(std::string_view markup) {
    std::string out;
    for (const auto& s : parse_markup(markup)) out += s.text;
    return out;
}

std::string escape_markup(std::string_view text) {
    // One pass, so the "]" of an inserted "[lb]" is not escaped again.
    return replace_brackets(text, "[lb]", "[rb]");
}

// The parser looks for the ASCII brackets alone, so the full-width forms pass as ordinary text,
// and a second parse of the output finds no tags either.
std::string escape_markup_fullwidth(std::string_view text) {
    return replace_brackets(text, "\uFF3B", "\uFF3D");
}

// Gives "#rrggbb", with two more digits for alpha when it is not fully opaque. parse_color reads
// both forms back, to 8-bit precision.
std::string color_hex(const Color& c) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out = "#";
    auto put = [&](float v) {
        const int b = Color::to8(v);
        // The high four bits come first: 200 is 12 * 16 + 8, written "c8".
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    };
    put(c.r);
    put(c.g);
    put(c.b);
    if (Color::to8(c.a) != 255) put(c.a);
    return out;
}

std::optional<Color> parse_color(std::string_view text) {
    std::string_view h = text;
    if (!h.empty() && h.front() == '#') h.remove_prefix(1);
    // The "#" is optional for hex digits, and they are tried before the names.
    const bool all_hex = !h.empty() && std::all_of(h.begin(), h.end(), [](char c) { return hex_digit(c) >= 0; });
    if (all_hex && (h.size() == 3 || h.size() == 4 || h.size() == 6 || h.size() == 8)) {
        const bool shorthand = h.size() <= 4;
        const size_t n = shorthand ? h.size() : h.size() / 2;
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < n; ++i) {
            // Multiplying by 17 repeats the digit: "f" gives 255 and "8" gives 136, the same as
            // "88". With 3 or 6 digits the loop leaves alpha at 1.
            int v = shorthand ? hex_digit(h[i]) * 17 : hex_digit(h[2 * i]) * 16 + hex_digit(h[2 * i + 1]);
            ch[i] = static_cast<float>(v) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    // After a "#" just hex will do, so "#red" is refused and not looked up as a name.
    if (!text.empty() && text.front() == '#') return std::nullopt;
    const std::string name = core::to_lower_ascii(text);
    for (const auto& nc : NAMED_COLORS) {
        if (nc.name == name) {
            return Color{((nc.rgb >> 16) & 0xff) / 255.0f, ((nc.rgb >> 8) & 0xff) / 255.0f, (nc.rgb & 0xff) / 255.0f, 1};
        }
    }
    return std::nullopt;
}

}  // namespace torlune::render

#pragma once
// Lays styled text out in a box: shaping, line breaks (at word boundaries with Thai dictionary
// breaks, or at any grapheme), ellipsis, line height and alignment. The result is glyphs with
// positions, ready to be drawn from the glyph atlases, plus the boxes of links for hit tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/text/text_style.hpp"

namespace torlune::render {

enum class WrapMode {
    None,       // one line per paragraph
    Arbitrary,  // break at any grapheme cluster (one a Thai line may begin with, where there is one)
    Word,       // break only between words; a word longer than the width overflows
    WordSmart,  // between words, and inside a word (as Arbitrary) only when it alone is wider than the width
};
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct LayoutOptions {
    float width = 0;   // box width; <= 0: unlimited (no wrapping, no ellipsis)
    float height = 0;  // box height for vertical alignment; <= 0: the content's height
    WrapMode wrap = WrapMode::None;
    HAlign h_align = HAlign::Left;
    VAlign v_align = VAlign::Top;
    float line_spacing = 0;  // extra pixels between lines
    int max_lines = 0;       // 0: all lines
    bool ellipsis = false;   // a cut line ends in "…" (lines wider than the box, or the last kept line)
    bool operator==(const LayoutOptions&) const = default;
};

struct LaidGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;  // byte offset in TextLayout::text
    std::uint16_t face = 0;     // index into the span font's chain
    std::uint16_t span = 0;     // index into TextLayout::spans
    float x = 0, y = 0;         // where the glyph's origin goes (baseline), box coordinates
    float advance = 0;
};

struct TextLine {
    size_t begin = 0, end = 0;  // bytes of the text on this line
    float x = 0;                // left edge after alignment
    float top = 0, baseline = 0, width = 0, height = 0;
    std::vector<LaidGlyph> glyphs;
};

struct LinkBox {
    std::string meta;
    float x = 0, y = 0, w = 0, h = 0;
};

struct TextLayout {
    std::string text;
    std::vector<TextSpan> spans;     // every span's font is set (the default font where none was)
    std::vector<size_t> span_begin;  // byte offset of each span in `text`
    std::vector<TextLine> lines;
    float width = 0, height = 0;     // content: widest line, all lines
    float box_width = 0, box_height = 0;
    bool truncated = false;          // lines were dropped or cut
    std::vector<LinkBox> links;

    // The meta of the link under a point, or null.
    const std::string* link_at(float x, float y) const;
    // Code points in the text (not bytes).
    size_t char_count() const;
    // Byte offset after the first `chars` code points, moved back to a grapheme boundary so a cut
    // never leaves a letter without its marks.
    size_t cut_offset(size_t chars) const;
    // The text that is actually shown (without lines cut away).
    std::string shown_text() const;

    // Where a caret before byte `offset` stands (a text field's cursor), in box coordinates.
    struct Caret {
        float x = 0, top = 0, height = 0;
        size_t line = 0;
    };
    Caret caret_at(size_t offset) const;
    // The caret stop (grapheme boundary) nearest to a point; pointer clicks in a text field.
    size_t offset_at(float x, float y) const;
};

TextLayout layout_text(std::vector<TextSpan> spans, const LayoutOptions& options);
TextLayout layout_text(std::string_view text, const TextStyle& style, const LayoutOptions& options);

// Width of a single line, as layout_text would give it.
float measure_text(std::string_view text, const TextStyle& style);

}  // namespace torlune::render

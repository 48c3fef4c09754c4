/*
 * Turns styled spans into placed glyphs, lines and link rectangles, and answers caret and hit
 * queries on the result. layout_text joins the spans into one string, and Builder then shapes each
 * paragraph, wraps it into lines, measures and shortens them, and finally aligns them in the box.
 * Glyph clusters, line ranges and span starts are all byte offsets into that joined string, which
 * ties the stages and the later queries together. The stages must run in this order, because a
 * glyph's x and y change meaning on the way: shaping offsets first, then a pen position within the
 * line, then box coordinates.
 */
#include "render/text/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "core/text_util.hpp"
#include "render/text/font.hpp"
#include "render/text/font_library.hpp"
#include "render/text/text_boundaries.hpp"
#include "render/text/text_shaper.hpp"

namespace torlune::render {
namespace {

constexpr std::string_view ELLIPSIS = "\u2026";

// Per-span font data, kept at the same index as the span in the layout, so a glyph's span number
// finds both its style and its metrics.
struct SpanInfo {
    const Font* font = nullptr;  // the bold companion where that applies
    RasterLook look;
    float ascent = 0, descent = 0;
};

// Glyph clusters are passed in as `at`. The compares clamp at the end of the text, so a cut-off
// multi-byte sequence there simply doesn't match.
bool is_space_byte(std::string_view text, size_t at) {
    if (at >= text.size()) return false;
    const char c = text[at];
    return c == ' ' || c == '\t' || c == '\r' || (text.compare(at, 3, "\u3000") == 0) || (text.compare(at, 2, "\u00a0") == 0);
}

// Works in place on a layout whose text, spans and span_begin are already filled, and holds
// references to it and to the options, so both must outlive it. Every span needs a font with at
// least one face, which layout_text checks beforehand.
class Builder {
public:
    Builder(TextLayout& out, const LayoutOptions& opt) : _out(out), _opt(opt) {}

    void run() {
        auto& text = _out.text;
        _graphemes = grapheme_boundaries(text);
        // Breaks are looked up only for the word modes; the other wrapping mode tests each cluster
        // with _may_cut instead.
        if (_opt.width > 0 && (_opt.wrap == WrapMode::Word || _opt.wrap == WrapMode::WordSmart)) {
            _breaks = line_break_offsets(text);
        }
        for (const auto& span : _out.spans) {
            SpanInfo si;
            const Font& base = *span.style.font;
            si.font = &TextShaper::font_for(base, span.style.bold);
            si.look = TextShaper::look_for(base, span.style.bold, span.style.italic);
            si.ascent = si.font->ascent(span.style.size);
            si.descent = si.font->descent(span.style.size);
            _info.push_back(si);
        }
        size_t pb = 0;
        // Each line feed ends a paragraph, and what follows the last one is a paragraph too, even
        // when empty: "a\n" gives two lines and an empty text gives one. The line feed itself
        // belongs to no line.
        while (true) {
            size_t nl = text.find('\n', pb);
            size_t pe = nl == std::string::npos ? text.size() : nl;
            if (pe > pb && text[pe - 1] == '\r') --pe;  // "\r\n" line ends
            _paragraph(pb, pe);
            if (nl == std::string::npos) break;
            pb = nl + 1;
        }
        _finish();
    }

private:
    int _span_at(size_t offset) const {
        auto& sb = _out.span_begin;
        if (sb.empty()) return -1;
        // The last span starting at or before the offset. With starts 0, 5, 5, offset 4 gives span
        // 0 and offset 5 gives span 2, passing over the empty span 1.
        auto it = std::upper_bound(sb.begin(), sb.end(), offset);
        return static_cast<int>(std::max<std::ptrdiff_t>(0, (it - sb.begin()) - 1));
    }

    // Shapes the part of each span that lies in the paragraph, so no shaping run crosses a change
    // of style. The whole text is passed with a byte range, which keeps clusters comparable with
    // _graphemes, _breaks and line offsets.
    void _shape(size_t pb, size_t pe, std::vector<LaidGlyph>& glyphs) {
        TextShaper& shaper = TextShaper::for_thread();
        std::vector<ShapedGlyph> shaped;
        for (size_t s = 0; s < _out.spans.size(); ++s) {
            const size_t sb = _out.span_begin[s];
            const size_t se = sb + _out.spans[s].text.size();
            const size_t b = std::max(pb, sb), e = std::min(pe, se);
            if (b >= e) continue;
            shaped.clear();
            shaper.shape(_out.text, b, e, _graphemes, *_info[s].font, _out.spans[s].style.size, _info[s].look, shaped);
            for (const auto& g : shaped) {
                LaidGlyph lg;
                lg.glyph = g.glyph;
                lg.cluster = g.cluster;
                lg.face = g.face;
                lg.span = static_cast<std::uint16_t>(s);
                lg.x = g.x_offset;  // offsets for now; pen positions are added when placed
                lg.y = g.y_offset;
                lg.advance = g.advance;
                glyphs.push_back(lg);
            }
        }
    }

    bool _starts_cluster(const std::vector<LaidGlyph>& g, size_t i) const {
        return i == 0 || g[i - 1].cluster != g[i].cluster;
    }
    bool _is_grapheme_start(uint32_t offset) const {
        return std::binary_search(_graphemes.begin(), _graphemes.end(), static_cast<size_t>(offset));
    }
    bool _is_break(uint32_t offset) const {
        return std::binary_search(_breaks.begin(), _breaks.end(), static_cast<size_t>(offset));
    }
    // A cluster boundary where a line may begin (not after เ or before ะ, ๆ and the like).
    bool _may_cut(uint32_t offset) const { return _is_grapheme_start(offset) && may_start_line(_out.text, offset); }

    // Where a run wider than the line is cut when no break fits: the last cluster start before
    // glyph `i` where a line may begin, else the last cluster start at all; 0 when there is none.
    size_t _cut_inside(const std::vector<LaidGlyph>& g, size_t line_start, size_t i) const {
        // Index 0 can stand for "none" because j stays above line_start and so is at least 1.
        size_t any = 0;
        for (size_t j = i; j > line_start; --j) {
            if (!_starts_cluster(g, j) || !_is_grapheme_start(g[j].cluster)) continue;
            if (may_start_line(_out.text, g[j].cluster)) return j;
            if (!any) any = j;
        }
        return any;
    }

    // Greedy wrapping in one pass: x is the width of the current line so far, and last_break is
    // the glyph index of the latest place it may be cut.
    void _paragraph(size_t pb, size_t pe) {
        std::vector<LaidGlyph> g;
        _shape(pb, pe, g);
        const bool wrap = _opt.width > 0 && _opt.wrap != WrapMode::None;
        const bool word = _opt.wrap == WrapMode::Word || _opt.wrap == WrapMode::WordSmart;
        size_t line_start = 0;
        size_t line_begin_byte = pb;
        size_t last_break = 0;  // 0: none on this line
        float x = 0;
        for (size_t i = 0; i < g.size(); ++i) {
            // Noted before the width test, so a break right before the overflowing glyph can be
            // used at once. Testing cluster starts only keeps glyphs of one cluster on the same
            // line.
            if (wrap && i > line_start && _starts_cluster(g, i)) {
                const bool candidate = word ? _is_break(g[i].cluster) : _may_cut(g[i].cluster);
                if (candidate) last_break = i;
            }
            const float adv = g[i].advance;
            // Spaces and zero-advance marks never start a wrap: spaces hang past the edge and
            // marks stay with their base. The 0.01 keeps float rounding from wrapping a text in a
            // box of exactly its own width.
            if (wrap && i > line_start && x + adv > _opt.width + 0.01f && adv > 0 && !is_space_byte(_out.text, g[i].cluster)) {
                size_t brk = last_break > line_start ? last_break : 0;
                // In Word mode an unbreakable word is left to overflow until the next break; the
                // other wrapping modes cut inside it.
                if (!brk && _opt.wrap != WrapMode::Word) brk = _cut_inside(g, line_start, i);
                if (brk) {
                    _emit(g, line_start, brk, line_begin_byte, g[brk].cluster);
                    line_start = brk;
                    line_begin_byte = g[brk].cluster;
                    last_break = 0;
                    x = 0;
                    // Glyphs from the cut up to i move to the new line, so their advances are
                    // counted again. With width 100 and advances of 30 for "ab cd", "c" would
                    // reach 120; the cut falls before it, this sum is 0, and x becomes 30 after
                    // "c".
                    for (size_t j = brk; j < i; ++j) x += g[j].advance;
                }
            }
            x += adv;
        }
        _emit(g, line_start, g.size(), line_begin_byte, pe);
    }

    // At a wrap, end_byte equals the next line's begin_byte, so trailing spaces stay in the range
    // and glyphs of the line they end.
    void _emit(const std::vector<LaidGlyph>& g, size_t from, size_t to, size_t begin_byte, size_t end_byte) {
        TextLine line;
        line.begin = begin_byte;
        line.end = end_byte;
        line.glyphs.assign(g.begin() + static_cast<std::ptrdiff_t>(from), g.begin() + static_cast<std::ptrdiff_t>(to));
        _out.lines.push_back(std::move(line));
    }

    // Pen positions, width without trailing spaces, ascent and descent of one line.
    void _measure(TextLine& line) {
        float pen = 0, width = 0, asc = 0, desc = 0;
        for (auto& gl : line.glyphs) {
            gl.x = pen + gl.x;  // offsets were stored in x/y
            pen += gl.advance;
            if (!is_space_byte(_out.text, gl.cluster)) width = pen;
            asc = std::max(asc, _info[gl.span].ascent);
            desc = std::max(desc, _info[gl.span].descent);
        }
        // An empty line has no glyphs to take a height from, so it borrows the metrics of the span
        // at its position.
        if (line.glyphs.empty()) {
            int s = _span_at(line.begin);
            if (s >= 0) {
                asc = _info[static_cast<size_t>(s)].ascent;
                desc = _info[static_cast<size_t>(s)].descent;
            }
        }
        line.width = width;
        line.height = asc + desc;
        line.baseline = asc;  // relative to the line's top for now
    }

    // Cuts the line so that it and a trailing "…" fit the box width.
    void _ellipsize(TextLine& line) {
        if (line.glyphs.empty() && _out.spans.empty()) return;
        const LaidGlyph* last = line.glyphs.empty() ? nullptr : &line.glyphs.back();
        // The dots take the style of the line's last glyph before cutting, or of the span at its
        // start when it has none. Through that span they also take its link meta.
        const size_t s = last ? last->span : static_cast<size_t>(std::max(0, _span_at(line.begin)));
        const auto& style = _out.spans[s].style;
        const Font& font = *_info[s].font;
        std::string dots(ELLIPSIS);
        bool covered = std::any_of(font.faces().begin(), font.faces().end(),
                                   [](const auto& f) { return f->has_glyph(U'\u2026'); });
        if (!covered) dots = "...";
        TextShaper& shaper = TextShaper::for_thread();
        std::vector<ShapedGlyph> eg;
        shaper.shape(dots, 0, dots.size(), grapheme_boundaries(dots), font, style.size, _info[s].look, eg);
        float ew = 0;
        for (const auto& e : eg) ew += e.advance;

        // Pen position where each glyph starts (x holds pen + offset; recover the pen by summing).
        auto pen_at = [&](size_t n) {
            // Sums advances only, since x also contains each glyph's own shaping offset.
            float p = 0;
            for (size_t i = 0; i < n; ++i) p += line.glyphs[i].advance;
            return p;
        };
        size_t keep = line.glyphs.size();
        auto trim_spaces = [&] {
            while (keep > 0 && is_space_byte(_out.text, line.glyphs[keep - 1].cluster)) --keep;
        };
        trim_spaces();
        // The dots must fit, and the cut must not leave เ without its consonant or take ะ, ๆ and
        // the like from theirs.
        auto cut_allowed = [&] { return keep == line.glyphs.size() || may_start_line(_out.text, line.glyphs[keep].cluster); };
        // With a width of 100, dots 12 wide and twelve glyphs of 10, glyphs go until eight remain:
        // 80 + 12 = 92 fits. A line that already has room, such as the last one kept by max_lines,
        // loses only trailing spaces. When nothing fits, the dots stand alone.
        while (keep > 0 && (pen_at(keep) + ew > _opt.width + 0.01f || !cut_allowed())) {
            // Drop the whole last grapheme cluster.
            size_t cut = line.glyphs[keep - 1].cluster;
            // Steps back to the start of the grapheme holding the last glyph, so a base and its
            // marks go together even if the shaper gave them separate clusters. That start is
            // never past the glyph's own cluster, so each round drops at least one glyph.
            auto gb = std::upper_bound(_graphemes.begin(), _graphemes.end(), cut);
            cut = gb == _graphemes.begin() ? 0 : *(gb - 1);
            while (keep > 0 && line.glyphs[keep - 1].cluster >= cut) --keep;
            trim_spaces();
        }
        const size_t end_byte = keep < line.glyphs.size() ? line.glyphs[keep].cluster : line.end;
        float pen = pen_at(keep);
        line.glyphs.resize(keep);
        for (const auto& e : eg) {
            LaidGlyph lg;
            lg.glyph = e.glyph;
            // The dots have no bytes in the text. Placed at the cut, they come after every caret
            // stop of the line, so carets stay in front of them.
            lg.cluster = static_cast<std::uint32_t>(end_byte);
            lg.face = e.face;
            lg.span = static_cast<std::uint16_t>(s);
            lg.x = pen + e.x_offset;
            lg.y = e.y_offset;
            lg.advance = e.advance;
            pen += e.advance;
            line.glyphs.push_back(lg);
        }
        line.end = end_byte;
        line.width = pen;
        _out.truncated = true;
    }

    void _finish() {
        auto& lines = _out.lines;
        // Measuring comes first because _ellipsize and the width check below rely on line widths.
        for (auto& l : lines) _measure(l);
        // Zero or less means no limit. The lines are dropped and truncated is set even when no
        // ellipsis is wanted.
        if (_opt.max_lines > 0 && static_cast<int>(lines.size()) > _opt.max_lines) {
            lines.resize(static_cast<size_t>(_opt.max_lines));
            _out.truncated = true;
            if (_opt.ellipsis && _opt.width > 0) _ellipsize(lines.back());
        }
        if (_opt.ellipsis && _opt.width > 0) {
            for (auto& l : lines) {
                if (l.width > _opt.width + 0.01f) _ellipsize(l);
            }
        }
        float y = 0, w = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) y += _opt.line_spacing;
            lines[i].top = y;
            y += lines[i].height;
            w = std::max(w, lines[i].width);
        }
        _out.width = w;
        _out.height = y;
        // Without a given width, lines are aligned against the widest one.
        _out.box_width = _opt.width > 0 ? _opt.width : w;
        _out.box_height = _opt.height > 0 ? _opt.height : y;
        const float vf = _opt.v_align == VAlign::Top ? 0.0f : _opt.v_align == VAlign::Center ? 0.5f : 1.0f;
        const float hf = _opt.h_align == HAlign::Left ? 0.0f : _opt.h_align == HAlign::Center ? 0.5f : 1.0f;
        // Rounded down to whole units: a box of 50 around 31 of text, centred, gives floor(9.5) =
        // 9. Text taller than the box gets a negative shift unless aligned to the top.
        const float dy = std::floor((_out.box_height - y) * vf);
        for (auto& l : lines) {
            l.x = std::floor((_out.box_width - l.width) * hf);
            // The top must be final before the baseline, which was relative to it, is added on.
            l.top += dy;
            l.baseline += l.top;
            for (auto& gl : l.glyphs) {
                gl.x += l.x;
                // Shaping offsets count upwards while layout y grows downwards, hence the
                // subtraction.
                gl.y = l.baseline - gl.y;
            }
        }
        _links();
    }

    // Makes one rectangle per run of glyphs with equal meta on a line. A wrapped link therefore
    // gets several, while neighbouring spans that differ only in style share one. Needs the final
    // line positions.
    void _links() {
        for (const auto& l : _out.lines) {
            for (size_t i = 0; i < l.glyphs.size();) {
                const auto& meta = _out.spans[l.glyphs[i].span].style.meta;
                if (meta.empty()) {
                    ++i;
                    continue;
                }
                size_t j = i;
                float pen = 0;
                for (size_t k = 0; k < i; ++k) pen += l.glyphs[k].advance;
                float start = l.x + pen, end = start;
                while (j < l.glyphs.size() && _out.spans[l.glyphs[j].span].style.meta == meta) {
                    end += l.glyphs[j].advance;
                    ++j;
                }
                _out.links.push_back({meta, start, l.top, end - start, l.height});
                i = j;
            }
        }
    }

    TextLayout& _out;
    const LayoutOptions& _opt;
    std::vector<size_t> _graphemes;
    std::vector<size_t> _breaks;
    std::vector<SpanInfo> _info;
};

// Pen position before byte `offset` on a line (glyphs are in logical order, left to right).
float caret_x(const TextLine& l, size_t offset) {
    float pen = l.x;
    for (const auto& g : l.glyphs) {
        if (g.cluster >= offset) break;
        pen += g.advance;
    }
    return pen;
}

}  // namespace

// Right and bottom edges are exclusive, so touching links don't both match. The pointer refers
// into links and holds only while that vector is unchanged.
const std::string* TextLayout::link_at(float x, float y) const {
    for (const auto& l : links) {
        if (x >= l.x && x < l.x + l.w && y >= l.y && y < l.y + l.h) return &l.meta;
    }
    return nullptr;
}

size_t TextLayout::char_count() const { return core::utf8_length(text); }

// Counts code points, then steps back to a grapheme boundary so that no cluster is split. For
// "น้ำปั้น", 4 code points reach byte 12, which lies inside the second cluster, so the result is
// 9.
size_t TextLayout::cut_offset(size_t chars) const {
    size_t i = 0, n = 0;
    while (i < text.size() && n < chars) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ++n;
    }
    if (i >= text.size()) return text.size();
    const auto b = grapheme_boundaries(text);
    return *(std::upper_bound(b.begin(), b.end(), i) - 1);
}

// Wraps become line feeds too. The dots of a shortened line are not included, as its range ends at
// the cut.
std::string TextLayout::shown_text() const {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) s += '\n';
        s += text.substr(lines[i].begin, lines[i].end - lines[i].begin);
    }
    return s;
}

TextLayout::Caret TextLayout::caret_at(size_t offset) const {
    if (lines.empty()) return {};
    // Offsets past the last line's end fall back to the last line.
    size_t li = lines.size() - 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A caret at a wrap point belongs to the line that starts there.
        if (offset < lines[i].end || (offset == lines[i].end && (i + 1 == lines.size() || lines[i + 1].begin > offset))) {
            li = i;
            break;
        }
    }
    const TextLine& l = lines[li];
    return {caret_x(l, offset), l.top, l.height, li};
}

size_t TextLayout::offset_at(float x, float y) const {
    if (lines.empty()) return 0;
    size_t li = 0;
    while (li + 1 < lines.size() && y >= lines[li + 1].top) ++li;
    const TextLine& l = lines[li];
    // Starts from the line's beginning and moves only to a strictly nearer boundary, so a tie goes
    // to the earlier one. Points above the first line or below the last use that line.
    size_t best = l.begin;
    float best_d = std::abs(l.x - x);
    for (size_t b : grapheme_boundaries(text)) {
        if (b <= l.begin || b > l.end) continue;
        const float d = std::abs(caret_x(l, b) - x);
        if (d < best_d) {
            best = b;
            best_d = d;
        }
    }
    return best;
}

// Missing fonts get the default one and sizes below 1 become 1. If there are no spans, or some
// font still has no faces, the result has text and spans but no lines.
TextLayout layout_text(std::vector<TextSpan> spans, const LayoutOptions& options) {
    TextLayout out;
    for (auto& s : spans) {
        if (!s.style.font) s.style.font = FontLibrary::default_font();
        if (s.style.size < 1) s.style.size = 1;
        out.span_begin.push_back(out.text.size());
        out.text += s.text;
    }
    out.spans = std::move(spans);
    if (out.spans.empty() || !out.spans.front().style.font || out.spans.front().style.font->faces().empty()) {
        return out;
    }
    for (const auto& s : out.spans) {
        if (!s.style.font || s.style.font->faces().empty()) return out;
    }
    Builder(out, options).run();
    return out;
}

TextLayout layout_text(std::string_view text, const TextStyle& style, const LayoutOptions& options) {
    return layout_text(std::vector<TextSpan>{{std::string(text), style}}, options);
}

// For text with line feeds this is the widest line; trailing spaces don't count.
float measure_text(std::string_view text, const TextStyle& style) {
    return layout_text(text, style, {}).width;
}

}  // namespace torlune::render

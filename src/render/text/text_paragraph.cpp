/*
 * Keeps a text source with its style and layout settings, and lays it out only when a result is
 * asked for. A setter stores its value and marks the cached layout stale; measuring, drawing and
 * link lookup go through layout(), which rebuilds once and then serves the same object. Several
 * setter calls in a row therefore cost one layout. The reference from layout() stays the same
 * object, but its contents are replaced at the next rebuild.
 */
#include "render/text/text_paragraph.hpp"

#include "render/text/markup.hpp"
#include "render/text/text_canvas.hpp"

namespace torlune::render {

void TextParagraph::set_text(std::string text) {
    if (_kind == Kind::Text && text == _source) return;
    _kind = Kind::Text;
    _source = std::move(text);
    _changed();
}

void TextParagraph::set_markup(std::string markup) {
    if (_kind == Kind::Markup && markup == _source) return;
    _kind = Kind::Markup;
    _source = std::move(markup);
    _changed();
}

void TextParagraph::set_spans(std::vector<TextSpan> spans) {
    _kind = Kind::Spans;
    _source.clear();
    // Joined only so that source() has something to return; layout() works from _spans. The loop
    // has to run before the move below empties the argument.
    for (const auto& s : spans) _source += s.text;
    _spans = std::move(spans);
    _changed();
}

void TextParagraph::set_style(const TextStyle& style) {
    if (style == _style) return;
    _style = style;
    _changed();
}

void TextParagraph::set_options(const LayoutOptions& options) {
    _options = options;
    _changed();
}

void TextParagraph::set_width(float width) {
    if (width == _options.width) return;
    _options.width = width;
    _changed();
}

void TextParagraph::set_height(float height) {
    if (height == _options.height) return;
    _options.height = height;
    _changed();
}

void TextParagraph::set_wrap(WrapMode wrap) {
    if (wrap == _options.wrap) return;
    _options.wrap = wrap;
    _changed();
}

void TextParagraph::set_align(HAlign h, VAlign v) {
    if (h == _options.h_align && v == _options.v_align) return;
    _options.h_align = h;
    _options.v_align = v;
    _changed();
}

const TextLayout& TextParagraph::layout() {
    if (!_dirty) return _layout;
    switch (_kind) {
        case Kind::Text: _layout = layout_text(_source, _style, _options); break;
        // The markup is parsed again at each rebuild because the base style feeds into the spans.
        // The spans case below never reads _style.
        case Kind::Markup: _layout = layout_text(parse_markup(_source, _style), _options); break;
        case Kind::Spans: _layout = layout_text(_spans, _options); break;
    }
    _dirty = false;
    return _layout;
}

Vec2 TextParagraph::size() {
    const auto& l = layout();
    return {l.width, l.height};
}

Vec2 TextParagraph::minimum_size() {
    const auto& l = layout();
    // With wrapping or an ellipsis the text adapts to the set width, so it asks for none: a width
    // of 200 with Word wrap reports 0, while the same width with no wrap and no ellipsis reports
    // the content's width.
    const bool fits_width = _options.width > 0 && (_options.wrap != WrapMode::None || _options.ellipsis);
    return {fits_width ? 0.0f : l.width, l.height};
}

int TextParagraph::line_count() { return static_cast<int>(layout().lines.size()); }

void TextParagraph::draw(Canvas& canvas, Vec2 position, const TextDrawOptions& options) {
    draw_text(canvas, layout(), position, options);
}

const std::string* TextParagraph::link_at(Vec2 point) { return layout().link_at(point.x, point.y); }

int TextParagraph::fit_size(int max_size, int min_size) {
    if (max_size < min_size) std::swap(max_size, min_size);
    const int original = _style.size;
    auto fits = [&](int size) {
        _style.size = size;
        _changed();
        const auto& l = layout();
        if (l.truncated) return false;
        // The small tolerance absorbs float rounding: a content width of 100.005 still fits a box
        // of 100.
        if (_options.width > 0 && l.width > _options.width + 0.01f) return false;
        if (_options.height > 0 && l.height > _options.height + 0.01f) return false;
        return true;
    };
    // Text size only grows with the font size, so the largest fitting size is found by halving.
    int lo = min_size, hi = max_size, best = min_size;
    // For 10 to 20 where 16 is the largest fit, the probes are 15 (fits), 18 (too big), 16 (fits),
    // 17 (too big). Each probe is a full layout.
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    _style.size = best;
    if (best != original || _dirty) _changed();
    return best;
}

}  // namespace torlune::render

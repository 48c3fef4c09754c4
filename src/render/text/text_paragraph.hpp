#pragma once
// A block of text as a label holds it: the source (plain text, markup or spans), a base style and
// the layout settings. It lays out again only when something changed, and draws onto a Canvas.
// Label and RichTextLabel wrap one of these.
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "render/text/text_layout.hpp"
#include "render/text/text_quads.hpp"

namespace torlune::render {

class TextParagraph {
public:
    void set_text(std::string text);      // shown as it stands
    void set_markup(std::string markup);  // square-bracket markup over the base style
    void set_spans(std::vector<TextSpan> spans);
    // The source as given (plain text, markup, or the spans' text).
    const std::string& source() const { return _source; }
    bool is_markup() const { return _kind == Kind::Markup; }

    // Font, size, colour and outline of text that markup does not change.
    void set_style(const TextStyle& style);
    const TextStyle& style() const { return _style; }

    void set_options(const LayoutOptions& options);
    const LayoutOptions& options() const { return _options; }
    void set_width(float width);
    void set_height(float height);
    void set_wrap(WrapMode wrap);
    void set_align(HAlign h, VAlign v = VAlign::Top);

    const TextLayout& layout();
    // Size of the laid-out content.
    Vec2 size();
    // What a label needs to show it: the content height, and the content width unless it wraps
    // or cuts lines to fit a given width.
    Vec2 minimum_size();
    // Lines after wrapping.
    int line_count();

    // Draws with the box's top-left at `position`.
    void draw(Canvas& canvas, Vec2 position, const TextDrawOptions& options = {});
    // The link meta under a point in the box, or null.
    const std::string* link_at(Vec2 point);

    // The largest base size in [min_size, max_size] at which the text fits the box (width, and
    // height when one is set) without dropping or cutting lines; min_size when none fits. Leaves the style
    // at that size.
    int fit_size(int max_size, int min_size);

private:
    enum class Kind { Text, Markup, Spans };
    void _changed() { _dirty = true; }

    Kind _kind = Kind::Text;
    std::string _source;
    std::vector<TextSpan> _spans;
    TextStyle _style;
    LayoutOptions _options;
    TextLayout _layout;
    bool _dirty = true;
};

}  // namespace torlune::render

#pragma once
// Square-bracket markup for rich text:
//   [b] [i] [u]                   bold, italics, underline
//   [color=#ff8a70] [color=coral] colour (hex #rgb, #rgba, #rrggbb, #rrggbbaa, or a name)
//   [font_size=20]                size in pixels
//   [outline_size=6] [outline_color=#000]
//   [url]text[/url] [url=meta]text[/url]   a link; a click reports the meta (or the text)
//   [rainbow freq=0.28 sat=0.75 val=1.0]   hue cycling along the line and over time
//   [lb] [rb]                     a literal "[" and "]"
// Tags nest; a closing tag must close the innermost open tag. A tag that is unknown, badly formed
// or closes the wrong tag is shown as the text it is. Tags left open run to the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/text/text_style.hpp"

namespace torlune::render {

std::vector<TextSpan> parse_markup(std::string_view markup, const TextStyle& base = {});

// The plain text that parse_markup would show.
std::string strip_markup(std::string_view markup);

// Makes text safe to put into markup: "[" and "]" become "[lb]" and "[rb]", so they show as typed.
std::string escape_markup(std::string_view text);
// The same by look-alikes: "[" and "]" become the full-width "［" and "］" (chat, shout banner).
std::string escape_markup_fullwidth(std::string_view text);

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (the "#" may be left out) or a colour name.
std::optional<Color> parse_color(std::string_view text);
// "#rrggbb", or "#rrggbbaa" when not opaque; channels clamped to 0..1. For building
// "[color=...]" tags from computed colours.
std::string color_hex(const Color& c);

}  // namespace torlune::render

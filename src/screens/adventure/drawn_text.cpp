/*
 * Draws or measures a string through a paragraph built anew on each call; both paths share one
 * styling helper, so a measured width matches the drawn one.
 */
#include "screens/adventure/drawn_text.hpp"

#include <cmath>

#include "render/text/text_paragraph.hpp"
#include "services/ui_fonts.hpp"

namespace torlune::screens {

namespace {

render::TextParagraph paragraph(const std::string& text, const DrawnText& look) {
  render::TextParagraph para;
  render::TextStyle style;
  // A null font in the look means the body font.
  style.font = look.font ? look.font : services::UIFonts::body();
  style.size = look.size;
  style.color = look.color;
  style.outline_size = look.outline;
  style.outline_color = look.outline_color;
  para.set_style(style);
  para.set_text(text);
  return para;
}

}  // namespace

engine::Vec2 draw_text_centred(render::Canvas& canvas, const std::string& text, engine::Vec2 centre,
                               const DrawnText& look) {
  render::TextParagraph para = paragraph(text, look);
  const engine::Vec2 size = para.size();
  // Rounded to whole canvas units: centre 100 and width 33 give 83.5, drawn at 84. The returned
  // size stays unrounded.
  para.draw(canvas, {std::round(centre.x - size.x * 0.5f), std::round(centre.y - size.y * 0.5f)});
  return size;
}

float text_width(const std::string& text, const DrawnText& look) { return paragraph(text, look).size().x; }

}  // namespace torlune::screens

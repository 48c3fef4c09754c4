/*
 * Lays out a text in a given look and then draws or measures it, and builds the plate behind
 * dialog titles. Drawing and measuring share one paragraph builder, so a measured width matches
 * what is drawn.
 */
#include "screens/kit/drawn_text.hpp"

#include <cmath>

#include "render/text/text_paragraph.hpp"
#include "services/ui_fonts.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

namespace {

// The paragraph is built anew on each call and nothing is cached, so a change of text or look
// shows at once. An empty font falls back to the body font.
render::TextParagraph paragraph(const std::string& text, const DrawnText& look) {
  render::TextParagraph para;
  render::TextStyle style;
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
  // The corner is rounded to whole pixels to keep the glyphs sharp: a text 21 wide centred on 50
  // starts at 40, not 39.5.
  para.draw(canvas, {std::round(centre.x - size.x * 0.5f), std::round(centre.y - size.y * 0.5f)});
  return size;
}

float text_width(const std::string& text, const DrawnText& look) { return paragraph(text, look).size().x; }

std::unique_ptr<ui_kit::ArtRect> title_plate(engine::Vec2 stand_in_size) {
  auto box = ui::StyleBoxFlat::make(engine::Color::hex(0x1A2C5C));
  box->set_corner_radius_all(14);
  box->set_border_width_all(2);
  box->border_color = ui_kit::UIKit::GOLD;
  box->shadow_size = 5;
  box->shadow_color = {0, 0, 0, 0.45f};
  return std::make_unique<ui_kit::ArtRect>(ui_kit::UIKit::TITLE_PLATE, box, stand_in_size, "TitlePlate");
}

}  // namespace torlune::screens

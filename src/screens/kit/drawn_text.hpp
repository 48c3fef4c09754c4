#pragma once
// Text drawn straight from a control's _draw (numbers on badges, captions on baked faces), for
// the drawn pieces of the adventure screens and the team editor that are not labels.
#include <memory>
#include <string>

#include "render/canvas.hpp"
#include "ui/control.hpp"
#include "ui_kit/art_rect.hpp"

namespace torlune::screens {

struct DrawnText {
  ui::FontPtr font;  // null: the body font
  int size = 16;
  engine::Color color = engine::Color::white();
  int outline = 0;
  engine::Color outline_color{0, 0, 0, 1};
};

// Draws `text` centred on `centre` and answers the size it took.
engine::Vec2 draw_text_centred(render::Canvas& canvas, const std::string& text, engine::Vec2 centre,
                               const DrawnText& look);
// Width of `text` in that look.
float text_width(const std::string& text, const DrawnText& look);

// The dialog title plate picture (UIKit::TITLE_PLATE) with the kit's navy-and-gold stand-in,
// `stand_in_size` while the picture is missing.
std::unique_ptr<ui_kit::ArtRect> title_plate(engine::Vec2 stand_in_size);

}  // namespace torlune::screens

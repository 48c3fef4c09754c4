#pragma once
// GoogleGlyph: the 24 x 24 four-colour "G" mark on the Google button, drawn from arcs and a bar
// in Google's four colours (blue, green, yellow, red). Ignores the pointer.
#include "ui/control.hpp"

namespace torlune::screens {

class GoogleGlyph : public ui::Control {
 public:
  static constexpr engine::Color BLUE = engine::Color::hex(0x4285F4);
  static constexpr engine::Color GREEN = engine::Color::hex(0x34A853);
  static constexpr engine::Color YELLOW = engine::Color::hex(0xFBBC05);
  static constexpr engine::Color RED = engine::Color::hex(0xEA4335);

  GoogleGlyph();
  std::string_view type_name() const override { return "GoogleGlyph"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens

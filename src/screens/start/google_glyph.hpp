#pragma once
// GoogleGlyph: the 24 x 24 four-colour "G" mark on the Google button, drawn as filled shapes: a
// ring open at the upper right (red over the top, yellow on the left, green along the bottom,
// blue on the right) and the blue bar into the middle. Ignores the pointer.
#include <vector>

#include "ui/control.hpp"

namespace torlune::screens {

class GoogleGlyph : public ui::Control {
 public:
  static constexpr engine::Color BLUE = engine::Color::hex(0x4285F4);
  static constexpr engine::Color GREEN = engine::Color::hex(0x34A853);
  static constexpr engine::Color YELLOW = engine::Color::hex(0xFBBC05);
  static constexpr engine::Color RED = engine::Color::hex(0xEA4335);

  // One coloured piece of the mark, its outline on the 48 x 48 design square.
  struct Shape {
    engine::Color color;
    std::vector<engine::Vec2> points;
  };
  static std::vector<Shape> shapes();

  GoogleGlyph();
  std::string_view type_name() const override { return "GoogleGlyph"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens

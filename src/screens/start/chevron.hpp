#pragma once
// Chevron: the 12 x 8 open arrowhead beside the e-mail toggle, pointing up while the form is
// open and down while it is folded.
#include "ui/control.hpp"

namespace torlune::screens {

class Chevron : public ui::Control {
 public:
  static constexpr engine::Color COLOR = engine::Color::hex(0xF6DDA0);
  static constexpr float WIDTH = 2.2f;

  Chevron();
  std::string_view type_name() const override { return "Chevron"; }
  void set_up(bool up);
  bool is_up() const { return _up; }
  // The three points of the arrowhead for a direction.
  static std::array<engine::Vec2, 3> points(bool up);

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  bool _up = false;
};

}  // namespace torlune::screens

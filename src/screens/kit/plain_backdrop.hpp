#pragma once
// PlainBackdrop: what the sign-in and start screens stand on until the title art exists: a
// drawn night-sky gradient with the game's name on the left.
#include "ui/control.hpp"

namespace torlune::screens {

class PlainBackdrop : public ui::Control {
 public:
  static constexpr engine::Color TOP = engine::Color::hex(0x0B1430);
  static constexpr engine::Color BOTTOM = engine::Color::hex(0x2A1B3D);
  static constexpr int BANDS = 24;

  PlainBackdrop();
  std::string_view type_name() const override { return "PlainBackdrop"; }

 protected:
  void _ready() override;
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens

#pragma once
// Tick: a drawn tick mark (minimum 30 by 30) in INK with GOLD over it; ignores the pointer.
#include "ui/control.hpp"

namespace torlune::ui_kit {

class Tick : public ui::Control {
 public:
  explicit Tick(std::string name = {});
  std::string_view type_name() const override { return "Tick"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::ui_kit

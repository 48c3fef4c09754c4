#pragma once
// Panel: a control that draws its "panel" style box over its rectangle.
#include "ui/control.hpp"

namespace torlune::ui {

class Panel : public Control {
 public:
  using Control::Control;
  std::string_view type_name() const override { return "Panel"; }
  std::vector<std::string_view> theme_types() const override { return {"Panel"}; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::ui

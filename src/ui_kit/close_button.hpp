#pragma once
// CloseButton: the round close button of the kit's windows, 40 by 40. Draws the round base
// (the ROUND_BASE picture, or a drawn navy disc with a gold ring while it is missing) swelling
// 8 % and brightening 20 % under the pointer, with an X in INK and GOLD over it.
#include "ui/base_button.hpp"
#include "ui_kit/hover_ease.hpp"

namespace torlune::ui_kit {

class CloseButton : public ui::BaseButton {
 public:
  static constexpr float SIZE = 40;
  explicit CloseButton(std::string name = {});
  std::string_view type_name() const override { return "CloseButton"; }

  float hover() const { return _hover.amount; }

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  HoverEase _hover;
};

}  // namespace torlune::ui_kit

#pragma once
// CheckBox: a toggle button with a tick box before its text; CheckButton: one with a sliding
// switch after its text. The pictures are the theme icons "checked" / "unchecked" when set,
// else drawn (check_on_color / check_off_color, check_size).
#include "ui/button.hpp"

namespace torlune::ui {

class CheckBox : public Button {
 public:
  explicit CheckBox(std::string text = {}, std::string name = {});
  std::string_view type_name() const override { return "CheckBox"; }
  std::vector<std::string_view> theme_types() const override { return {"CheckBox", "Button"}; }

 protected:
  float _leading_room() const override;
  void _draw_extra(render::Canvas& canvas, const Rect2& content) override;
};

class CheckButton : public Button {
 public:
  explicit CheckButton(std::string text = {}, std::string name = {});
  std::string_view type_name() const override { return "CheckButton"; }
  std::vector<std::string_view> theme_types() const override { return {"CheckButton", "Button"}; }

 protected:
  float _trailing_room() const override;
  float _switch_width() const;
  void _draw_extra(render::Canvas& canvas, const Rect2& content) override;
};

}  // namespace torlune::ui

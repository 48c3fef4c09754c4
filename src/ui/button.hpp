#pragma once
// Button: a box for each state (theme style boxes normal / hover / pressed / hover_pressed /
// disabled, plus focus drawn over it while focused with FocusMode::All), an optional icon and a
// text, centred by default. Flat buttons draw no box. Text colours per state: font_color,
// font_hover_color, font_pressed_color, font_hover_pressed_color, font_disabled_color.
#include "render/text/text_paragraph.hpp"
#include "ui/base_button.hpp"

namespace torlune::ui {

class Button : public BaseButton {
 public:
  explicit Button(std::string text = {}, std::string name = {});
  std::string_view type_name() const override { return "Button"; }
  std::vector<std::string_view> theme_types() const override { return {"Button"}; }

  void set_text(std::string text);
  const std::string& text() const { return _text; }
  void set_icon(render::TexturePtr icon);
  const render::TexturePtr& icon() const { return _icon; }
  // Draw the icon at most this big (0: its own size).
  void set_icon_max_width(float w);
  void set_flat(bool flat);
  bool is_flat() const { return _flat; }
  void set_text_alignment(render::HAlign a);
  void set_font_role(std::string role);
  void set_font_size(int size);
  // Wrap the text inside the button instead of growing with it.
  void set_autowrap(bool on);

  // The theme box of the current state.
  StyleBoxPtr current_box() const;
  Color current_font_color() const;

 protected:
  Vec2 _get_minimum_size() const override;
  void _draw(render::Canvas& canvas) override;
  void _on_state_changed() override;
  // Room reserved at the left / right inside the box (check pictures, arrows).
  virtual float _leading_room() const { return 0; }
  virtual float _trailing_room() const { return 0; }
  // Draws extra pictures over the box inside `content` (local units).
  virtual void _draw_extra(render::Canvas& canvas, const Rect2& content) {}
  void _style_text(float width) const;
  Vec2 _icon_size() const;

 private:
  std::string _text;
  render::TexturePtr _icon;
  float _icon_max = 0;
  bool _flat = false;
  bool _wrap = false;
  render::HAlign _align = render::HAlign::Center;
  std::string _role;
  int _font_size = 0;
  mutable render::TextParagraph _para;
};

}  // namespace torlune::ui

#pragma once
// TextureButton: a button drawn from pictures, one per state (normal, hover, pressed, disabled,
// focused drawn over). A missing state picture falls back to the normal one. The minimum size is
// the normal picture's unless ignore_texture_size; the picture is scaled to the rectangle or kept
// in proportion (stretch mode as TextureRect's).
#include "ui/base_button.hpp"
#include "ui/texture_rect.hpp"

namespace torlune::ui {

class TextureButton : public BaseButton {
 public:
  explicit TextureButton(std::string name = {});
  std::string_view type_name() const override { return "TextureButton"; }
  std::vector<std::string_view> theme_types() const override { return {"TextureButton"}; }

  void set_texture_normal(render::TexturePtr t);
  void set_texture_hover(render::TexturePtr t) { _hover = std::move(t); queue_redraw(); }
  void set_texture_pressed(render::TexturePtr t) { _pressed_tex = std::move(t); queue_redraw(); }
  void set_texture_disabled(render::TexturePtr t) { _disabled_tex = std::move(t); queue_redraw(); }
  void set_texture_focused(render::TexturePtr t) { _focused = std::move(t); queue_redraw(); }
  void set_ignore_texture_size(bool on);
  void set_stretch_mode(StretchMode m) { _stretch = m; queue_redraw(); }
  void set_flip_h(bool on) { _flip_h = on; queue_redraw(); }
  // The picture the current state shows.
  render::TexturePtr current_texture() const;

 protected:
  Vec2 _get_minimum_size() const override;
  void _draw(render::Canvas& canvas) override;

 private:
  render::TexturePtr _normal, _hover, _pressed_tex, _disabled_tex, _focused;
  bool _ignore_size = false;
  bool _flip_h = false;
  StretchMode _stretch = StretchMode::Scale;
};

}  // namespace torlune::ui

/*
 * Picks a picture by the button's draw mode and places it with place_picture, the helper
 * TextureRect also uses. Only the normal picture feeds the minimum size, so its setter also
 * updates the layout.
 */
#include "ui/texture_button.hpp"

#include <algorithm>

#include "render/texture.hpp"

namespace torlune::ui {

TextureButton::TextureButton(std::string name) : BaseButton(std::move(name)) {
  set_default_cursor_shape(CursorShape::PointingHand);
}

void TextureButton::set_texture_normal(render::TexturePtr t) {
  _normal = std::move(t);
  update_minimum_size();
  queue_redraw();
}

void TextureButton::set_ignore_texture_size(bool on) {
  _ignore_size = on;
  update_minimum_size();
}

Vec2 TextureButton::_get_minimum_size() const {
  if (_ignore_size || !_normal) return {};
  return _normal->size();
}

render::TexturePtr TextureButton::current_texture() const {
  render::TexturePtr t;
  switch (draw_mode()) {
    case DrawMode::Normal: t = _normal; break;
    case DrawMode::Hover: t = _hover; break;
    case DrawMode::Pressed:
    // Without a pressed picture the hover one stands in; the return below falls back to normal if
    // that is missing too.
    case DrawMode::HoverPressed: t = _pressed_tex ? _pressed_tex : _hover; break;
    case DrawMode::Disabled: t = _disabled_tex; break;
  }
  return t ? t : _normal;
}

void TextureButton::_draw(render::Canvas& canvas) {
  auto draw_one = [&](const render::TexturePtr& t) {
    if (!t) return;
    PicturePlacement p = place_picture(_stretch, t->size(), size(), _flip_h);
    canvas.draw_texture_rect_region(t, p.dst, p.src);
  };
  draw_one(current_texture());
  // Drawn second to lie on top, and placed by its own size, not the state picture's.
  if (has_focus() && focus_mode() == FocusMode::All) draw_one(_focused);
}

}  // namespace torlune::ui

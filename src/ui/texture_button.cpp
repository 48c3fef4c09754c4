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
    case DrawMode::HoverPressed: t = _pressed_tex ? _pressed_tex : _hover; break;
    case DrawMode::Disabled: t = _disabled_tex; break;
  }
  return t ? t : _normal;
}

void TextureButton::_draw(render::Canvas& canvas) {
  auto draw_one = [&](const render::TexturePtr& t) {
    if (!t) return;
    Vec2 ts = t->size(), sz = size();
    Rect2 dst{{}, sz};
    if (_stretch == StretchMode::KeepAspectCentered || _stretch == StretchMode::KeepAspect) {
      float k = std::min(sz.x / ts.x, sz.y / ts.y);
      dst = {(sz - ts * k) * 0.5f, ts * k};
    } else if (_stretch == StretchMode::KeepCentered) {
      dst = {((sz - ts) * 0.5f).floor(), ts};
    }
    Rect2 src{{}, ts};
    if (_flip_h) src = {{ts.x, 0}, {-ts.x, ts.y}};
    canvas.draw_texture_rect_region(t, dst, src);
  };
  draw_one(current_texture());
  if (has_focus() && focus_mode() == FocusMode::All) draw_one(_focused);
}

}  // namespace torlune::ui

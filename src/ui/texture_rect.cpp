#include "ui/texture_rect.hpp"

#include <algorithm>
#include <cmath>

#include "render/texture.hpp"

namespace torlune::ui {

TextureRect::TextureRect(render::TexturePtr texture, std::string name)
    : Control(std::move(name)), _texture(std::move(texture)) {
  set_mouse_filter(MouseFilter::Pass);
}

void TextureRect::set_texture(render::TexturePtr t) {
  _texture = std::move(t);
  update_minimum_size();
  queue_redraw();
}
void TextureRect::set_stretch_mode(StretchMode m) {
  _stretch = m;
  queue_redraw();
}
void TextureRect::set_expand(bool on) {
  _expand = on;
  update_minimum_size();
}
void TextureRect::set_flip_h(bool on) {
  _flip_h = on;
  queue_redraw();
}
void TextureRect::set_flip_v(bool on) {
  _flip_v = on;
  queue_redraw();
}

Vec2 TextureRect::_get_minimum_size() const {
  if (_expand || !_texture) return {};
  return _texture->size();
}

TextureRect::Placement TextureRect::placement() const {
  Placement p;
  if (!_texture) return p;
  const Vec2 ts = _texture->size();
  const Vec2 sz = size();
  p.src = {{}, ts};
  p.dst = {{}, sz};
  switch (_stretch) {
    case StretchMode::Scale:
    case StretchMode::Tile: break;
    case StretchMode::Keep: p.dst = {{}, ts}; break;
    case StretchMode::KeepCentered: p.dst = {((sz - ts) * 0.5f).floor(), ts}; break;
    case StretchMode::KeepAspect:
    case StretchMode::KeepAspectCentered: {
      float k = std::min(sz.x / ts.x, sz.y / ts.y);
      Vec2 d = ts * k;
      p.dst = {_stretch == StretchMode::KeepAspectCentered ? (sz - d) * 0.5f : Vec2{}, d};
      break;
    }
    case StretchMode::KeepAspectCovered: {
      // Fill the whole rectangle; the part of the picture that sticks out is not drawn.
      float k = std::max(sz.x / ts.x, sz.y / ts.y);
      Vec2 shown = sz / k;
      p.src = {(ts - shown) * 0.5f, shown};
      break;
    }
  }
  return p;
}

void TextureRect::_draw(render::Canvas& canvas) {
  if (!_texture || !get_item_rect().has_area()) return;
  Placement p = placement();
  if (_stretch == StretchMode::Tile && !_flip_h && !_flip_v) {
    canvas.draw_texture_rect(_texture, p.dst, true);
    return;
  }
  Rect2 src = p.src;
  if (_flip_h) {
    src.position.x += src.size.x;
    src.size.x = -src.size.x;
  }
  if (_flip_v) {
    src.position.y += src.size.y;
    src.size.y = -src.size.y;
  }
  canvas.draw_texture_rect_region(_texture, p.dst, src);
}

}  // namespace torlune::ui

#include "render/sprite_2d.hpp"

#include "render/texture.hpp"

namespace torlune::render {

void Sprite2D::set_texture(TexturePtr texture) {
  _texture = std::move(texture);
  queue_redraw();
}

void Sprite2D::set_frame(int f) {
  int count = _hframes * _vframes;
  f = f < 0 ? 0 : (f >= count ? count - 1 : f);
  if (f == _frame) return;
  _frame = f;
  queue_redraw();
}

Rect2 Sprite2D::source_rect() const {
  if (!_texture) return {};
  Rect2 base = _region ? *_region : Rect2{{0, 0}, _texture->size()};
  Vec2 cell{base.size.x / float(_hframes), base.size.y / float(_vframes)};
  int fx = _frame % _hframes, fy = _frame / _hframes;
  return Rect2{base.position + Vec2{cell.x * float(fx), cell.y * float(fy)}, cell};
}

Rect2 Sprite2D::get_item_rect() const {
  Rect2 src = source_rect();
  Vec2 pos = _offset;
  if (_centered) pos -= (src.size * 0.5f).floor();
  return Rect2{pos, src.size};
}

void Sprite2D::_draw(Canvas& canvas) {
  if (!_texture) return;
  Rect2 src = source_rect();
  // Mirroring flips the source rectangle.
  if (_flip_h) {
    src.position.x += src.size.x;
    src.size.x = -src.size.x;
  }
  if (_flip_v) {
    src.position.y += src.size.y;
    src.size.y = -src.size.y;
  }
  canvas.draw_texture_rect_region(_texture, get_item_rect(), src);
}

}  // namespace torlune::render

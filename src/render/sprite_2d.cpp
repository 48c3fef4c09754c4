/*
 * Picks the texels of the current grid cell and their local rectangle, recomputing both from the
 * fields at each draw.
 */
#include "render/sprite_2d.hpp"

#include "render/texture.hpp"

namespace torlune::render {

// Half the size is floored, so a centred 5 by 5 picture starts at -2, not -2.5.
Rect2 sprite_rect(Vec2 size, Vec2 offset, bool centered) {
  return Rect2{centered ? offset - (size * 0.5f).floor() : offset, size};
}

Rect2 mirrored_source(Rect2 src, bool flip_h, bool flip_v) {
  if (flip_h) {
    src.position.x += src.size.x;
    src.size.x = -src.size.x;
  }
  if (flip_v) {
    src.position.y += src.size.y;
    src.size.y = -src.size.y;
  }
  return src;
}

void Sprite2D::set_texture(TexturePtr texture) {
  _texture = std::move(texture);
  queue_redraw();
}

void Sprite2D::set_frame(int f) {
  int count = _hframes * _vframes;
  // Clamped to the grid as it stands now, so set the grid first: with the default single cell
  // every frame becomes 0.
  f = f < 0 ? 0 : (f >= count ? count - 1 : f);
  if (f == _frame) return;
  _frame = f;
  queue_redraw();
}

Rect2 Sprite2D::source_rect() const {
  if (!_texture) return {};
  Rect2 base = _region ? *_region : Rect2{{0, 0}, _texture->size()};
  Vec2 cell{base.size.x / float(_hframes), base.size.y / float(_vframes)};
  // With 4 columns, frame 6 is column 2 of row 1.
  int fx = _frame % _hframes, fy = _frame / _hframes;
  return Rect2{base.position + Vec2{cell.x * float(fx), cell.y * float(fy)}, cell};
}

Rect2 Sprite2D::get_item_rect() const { return sprite_rect(source_rect().size, _offset, _centered); }

void Sprite2D::_draw(Canvas& canvas) {
  if (!_texture) return;
  canvas.draw_texture_rect_region(_texture, get_item_rect(), mirrored_source(source_rect(), _flip_h, _flip_v));
}

}  // namespace torlune::render

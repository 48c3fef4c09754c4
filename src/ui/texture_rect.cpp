/*
 * Shows one texture in a control. place_picture turns the stretch mode, picture size and box size
 * into a destination and a source rectangle, and _draw hands both to the canvas. Tile is the
 * exception: it bypasses that placement and lets the canvas repeat the picture.
 */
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
  // With expand on, the picture's size no longer holds the control open, so a layout may make it
  // smaller.
  if (_expand || !_texture) return {};
  return _texture->size();
}

PicturePlacement place_picture(StretchMode mode, Vec2 ts, Vec2 sz, bool flip_h, bool flip_v) {
  PicturePlacement p;
  p.src = {{}, ts};
  p.dst = {{}, sz};
  switch (mode) {
    case StretchMode::Scale:
    case StretchMode::Tile: break;
    case StretchMode::Keep: p.dst = {{}, ts}; break;
    // Rounded down to whole units, so an odd gap doesn't put the picture at a half position.
    case StretchMode::KeepCentered: p.dst = {((sz - ts) * 0.5f).floor(), ts}; break;
    case StretchMode::KeepAspect:
    case StretchMode::KeepAspectCentered: {
      // The smaller ratio fits both sides: 100x50 in 200x200 gives k = 2 and a size of 200x100,
      // centred at (0, 50).
      float k = std::min(sz.x / ts.x, sz.y / ts.y);
      Vec2 d = ts * k;
      p.dst = {mode == StretchMode::KeepAspectCentered ? (sz - d) * 0.5f : Vec2{}, d};
      break;
    }
    case StretchMode::KeepAspectCovered: {
      // Fill the whole box; the part of the picture that sticks out is not drawn.
      float k = std::max(sz.x / ts.x, sz.y / ts.y);
      // The box measured in texels: 100x50 in 200x200 gives k = 4, so the middle 50x50 is shown,
      // from (25, 0).
      Vec2 shown = sz / k;
      p.src = {(ts - shown) * 0.5f, shown};
      break;
    }
  }
  // A flip mirrors the source region.
  if (flip_h) p.src = {{p.src.position.x + p.src.size.x, p.src.position.y}, {-p.src.size.x, p.src.size.y}};
  // The origin moves to the far edge and the size turns negative; only y changes, so both flips
  // combine.
  if (flip_v) p.src = {{p.src.position.x, p.src.position.y + p.src.size.y}, {p.src.size.x, -p.src.size.y}};
  return p;
}

TextureRect::Placement TextureRect::placement() const {
  // Flips are left out here, so the source size stays positive.
  if (!_texture) return {};
  return place_picture(_stretch, _texture->size(), size());
}

void TextureRect::_draw(render::Canvas& canvas) {
  if (!_texture || !get_item_rect().has_area()) return;
  if (_stretch == StretchMode::Tile) {  // repeated as it is (flips apply to the other modes)
    canvas.draw_texture_rect(_texture, get_item_rect(), true);
    return;
  }
  Placement p = place_picture(_stretch, _texture->size(), size(), _flip_h, _flip_v);
  canvas.draw_texture_rect_region(_texture, p.dst, p.src);
}

}  // namespace torlune::ui

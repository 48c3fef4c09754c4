/*
 * Draws a texture cut in nine over the box's rectangle. When both axes stretch, one nine-slice
 * call on the canvas does it all; otherwise the cells are worked out here and tile_cell draws them
 * one by one.
 */
#include "ui/style_box_texture.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::ui {

using engine::Rect2;
using engine::Vec2;

void StyleBoxTexture::set_texture_margin_all(float m) {
  for (float& t : texture_margin) t = m;
}

render::NineSlice StyleBoxTexture::nine_slice() const {
  return {texture_margin[0], texture_margin[1], texture_margin[2], texture_margin[3], draw_center};
}

namespace {

// Repeats `src` over `dst` at the source's size, cutting the last copy (and its source) short.
void tile_cell(render::Canvas& canvas, const render::TexturePtr& tex, const Rect2& dst, const Rect2& src,
               bool tile_x, bool tile_y, engine::Color mod) {
  // An empty source would make a tiling step of 0, and the loops below would not end.
  if (dst.size.x <= 0 || dst.size.y <= 0 || src.size.x <= 0 || src.size.y <= 0) return;
  // An axis that doesn't tile steps by the whole destination, so its loop runs once with the full
  // source.
  const float step_x = tile_x ? src.size.x : dst.size.x;
  const float step_y = tile_y ? src.size.y : dst.size.y;
  // The 0.01 slack keeps rounding from adding a sliver copy. A source 32 wide over 100 lands at 0,
  // 32, 64 and 96, the last cut to 4.
  for (float y = 0; y < dst.size.y - 0.01f; y += step_y) {
    float h = std::min(step_y, dst.size.y - y);
    float sh = tile_y ? h : src.size.y;
    for (float x = 0; x < dst.size.x - 0.01f; x += step_x) {
      float w = std::min(step_x, dst.size.x - x);
      float sw = tile_x ? w : src.size.x;
      canvas.draw_texture_rect_region(tex, {dst.position + Vec2{x, y}, {w, h}}, {src.position, {sw, sh}}, mod);
    }
  }
}

}  // namespace

void StyleBoxTexture::_draw(render::Canvas& canvas, const Rect2& rect) const {
  if (!texture || !rect.has_area()) return;
  Rect2 src = region.has_area() ? region : Rect2{{}, texture->size()};
  if (h_stretch == AxisStretch::Stretch && v_stretch == AxisStretch::Stretch) {
    canvas.draw_nine_slice(texture, rect, src, nine_slice(), modulate);
    return;
  }
  auto cells = render::nine_slice_cells(rect, src, nine_slice());
  for (int i = 0; i < 9; ++i) {
    if (i == 4 && !draw_center) continue;
    const int col = i % 3, row = i / 3;
    // Corners never repeat: only the middle column tiles across and the middle row down.
    tile_cell(canvas, texture, cells[size_t(i)].dst, cells[size_t(i)].src, col == 1 && h_stretch == AxisStretch::Tile,
              row == 1 && v_stretch == AxisStretch::Tile, modulate);
  }
}

}  // namespace torlune::ui

/*
 * Cuts a picture into up to nine cells and draws each into its part of the rectangle. The cut is a
 * static function of plain values, so it works without a box object or a texture.
 */
#include "ui_kit/hi_res_box.hpp"

#include <algorithm>

namespace torlune::ui_kit {

using engine::Rect2;
using engine::Vec2;

std::shared_ptr<HiResBox> HiResBox::make(render::TexturePtr tex, float margin_x, float margin_y, float ratio) {
  auto b = std::make_shared<HiResBox>();
  b->texture = std::move(tex);
  b->margins[0] = b->margins[2] = margin_x;
  b->margins[1] = b->margins[3] = margin_y;
  b->pixel_ratio = ratio;
  return b;
}

std::vector<HiResBox::Cell> HiResBox::cut(const Rect2& rect, Vec2 art, const float m[4], float ratio) {
  std::vector<Cell> out;
  if (rect.size.x <= 0 || rect.size.y <= 0 || art.x <= 0 || art.y <= 0) return out;
  // A ratio of zero or less is taken as 1, which also keeps the divisions valid.
  const float r = ratio > 0 ? ratio : 1.0f;
  float l = m[0] / r, t = m[1] / r, rr = m[2] / r, b = m[3] / r;
  // For a width of 30 with margins of 40 at ratio 2, 20 + 20 is too wide; k = 0.75 makes them 15 +
  // 15 and the middle column vanishes.
  if (l + rr > rect.size.x && l + rr > 0) {
    const float k = rect.size.x / (l + rr);
    l *= k;
    rr *= k;
  }
  if (t + b > rect.size.y && t + b > 0) {
    const float k = rect.size.y / (t + b);
    t *= k;
    b *= k;
  }
  const float x0 = rect.position.x, x3 = rect.position.x + rect.size.x;
  const float y0 = rect.position.y, y3 = rect.position.y + rect.size.y;
  const float xs[4] = {x0, x0 + l, x3 - rr, x3};
  const float ys[4] = {y0, y0 + t, y3 - b, y3};
  // Source lines use the unsqueezed margins, so a squeezed corner shows its whole art, scaled down
  // and not cropped.
  const float us[4] = {0, m[0], art.x - m[2], art.x};
  const float vs[4] = {0, m[1], art.y - m[3], art.y};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
      if (w <= 0 || h <= 0) continue;
      out.push_back({{xs[col], ys[row], w, h}, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}});
    }
  }
  return out;
}

std::vector<HiResBox::Cell> HiResBox::cells(const Rect2& rect) const {
  if (!texture) return {};
  return cut(rect, texture->size(), margins, pixel_ratio);
}

void HiResBox::_draw(render::Canvas& canvas, const Rect2& rect) const {
  for (const Cell& c : cells(rect)) canvas.draw_texture_rect_region(texture, c.dst, c.src, modulate_color);
}

}  // namespace torlune::ui_kit

#pragma once
// HiResBox: a box style for interface art painted at `pixel_ratio` times its on-screen size.
// The art is cut in nine by `margins` (art pixels from each edge); corners keep their shape at
// 1 / pixel_ratio of the art's size, edges stretch along one axis and the middle along both.
// When the two side margins do not fit the rectangle they are squeezed by the same factor so
// they fill it exactly (no middle column); the same for top and bottom.
#include <array>

#include "render/texture.hpp"
#include "ui/style_box.hpp"

namespace torlune::ui_kit {

class HiResBox : public ui::StyleBox {
 public:
  struct Cell {
    engine::Rect2 dst;  // on screen (local units)
    engine::Rect2 src;  // art pixels
  };

  render::TexturePtr texture;
  float margins[4] = {0, 0, 0, 0};  // left, top, right, bottom, in art pixels
  float pixel_ratio = 2.0f;
  engine::Color modulate_color = engine::Color::white();

  // Left and right margins `margin_x`, top and bottom `margin_y` (art pixels).
  static std::shared_ptr<HiResBox> make(render::TexturePtr tex, float margin_x, float margin_y, float ratio = 2.0f);

  // The cells drawn into `rect`, row by row from the top, left to right; cells without area are
  // left out. Empty without a texture or when `rect` has no area.
  std::vector<Cell> cells(const engine::Rect2& rect) const;
  // The same cut for art of `art_size` (shared with boxes that draw a stand-in).
  static std::vector<Cell> cut(const engine::Rect2& rect, engine::Vec2 art_size, const float margins[4], float ratio);

 protected:
  void _draw(render::Canvas& canvas, const engine::Rect2& rect) const override;
};

}  // namespace torlune::ui_kit

#pragma once
// A box drawn from shapes: a fill, per-side border widths in one colour, per-corner radii (with a
// one-pixel antialiased fringe), and a soft shadow of a colour, size and offset. Its default
// content margins are the border widths.
#include "ui/style_box.hpp"

namespace torlune::ui {

enum Corner : int { CORNER_TOP_LEFT = 0, CORNER_TOP_RIGHT = 1, CORNER_BOTTOM_RIGHT = 2, CORNER_BOTTOM_LEFT = 3 };

class StyleBoxFlat : public StyleBox {
 public:
  static std::shared_ptr<StyleBoxFlat> make(engine::Color bg = {0.2f, 0.2f, 0.25f, 1}) {
    auto b = std::make_shared<StyleBoxFlat>();
    b->bg_color = bg;
    return b;
  }

  engine::Color bg_color{0.2f, 0.2f, 0.25f, 1};
  bool draw_center = true;
  engine::Color border_color{0.8f, 0.8f, 0.8f, 1};
  float border_width[4] = {0, 0, 0, 0};  // left, top, right, bottom
  float corner_radius[4] = {0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
  int corner_detail = 8;                  // segments per rounded corner
  bool anti_aliased = true;
  float aa_size = 1.0f;
  engine::Color shadow_color{0, 0, 0, 0.6f};
  float shadow_size = 0;
  engine::Vec2 shadow_offset;

  void set_border_width_all(float w);
  void set_corner_radius_all(float r);

  // The outline of a rounded rectangle (clockwise from the top-left corner's start), radii
  // scaled down when two corners would overlap; `detail` + 1 points per corner.
  static std::vector<engine::Vec2> rounded_outline(const engine::Rect2& rect, const float radius[4], int detail);

 protected:
  float default_margin(int side) const override { return border_width[side]; }
  void _draw(render::Canvas& canvas, const engine::Rect2& rect) const override;
};

}  // namespace torlune::ui

#pragma once
// ArtBox: a box style for kit art named by path. The picture is looked up in the shared texture
// cache every time the box draws, so a content pack that brings the picture later is used at
// once; while it is missing the box draws its stand-in, a flat box in the kit's palette. Both
// take the same tint (components above 1 brighten, alpha 0 hides).
#include <string>

#include "ui/style_box_flat.hpp"
#include "ui_kit/hi_res_box.hpp"

namespace torlune::ui_kit {

class ArtBox : public ui::StyleBox {
 public:
  std::string path;                  // the picture (relative to the asset root)
  float margins[4] = {0, 0, 0, 0};   // slice lines in art pixels: left, top, right, bottom
  float pixel_ratio = 2.0f;          // art pixels per screen pixel
  engine::Color modulate_color = engine::Color::white();
  std::shared_ptr<ui::StyleBoxFlat> stand_in;  // drawn while the picture is missing (may be null)

  static std::shared_ptr<ArtBox> make(std::string path, float margin_x, float margin_y, float ratio,
                                      std::shared_ptr<ui::StyleBoxFlat> stand_in);

  // The picture when the cache has it, else null.
  render::TexturePtr texture() const;

 protected:
  void _draw(render::Canvas& canvas, const engine::Rect2& rect) const override;
};

// A flat box of the kit: fill, border width and colour, corner radius, optional shadow.
std::shared_ptr<ui::StyleBoxFlat> flat_box(engine::Color fill, float radius, float border = 0,
                                           engine::Color border_color = {}, float shadow = 0,
                                           engine::Color shadow_color = {0, 0, 0, 0.35f});
// The flat box with every colour multiplied by `tint` (a copy).
ui::StyleBoxFlat tinted(const ui::StyleBoxFlat& box, engine::Color tint);

}  // namespace torlune::ui_kit

#pragma once
// A box drawn from a picture cut in nine: corners keep their size, edges and centre stretch or
// repeat. Default content margins are the slice margins.
#include "render/draw_command.hpp"
#include "render/texture.hpp"
#include "ui/style_box.hpp"

namespace torlune::ui {

enum class AxisStretch : std::uint8_t { Stretch, Tile };

class StyleBoxTexture : public StyleBox {
 public:
  static std::shared_ptr<StyleBoxTexture> make(render::TexturePtr texture, float margin = 0) {
    auto b = std::make_shared<StyleBoxTexture>();
    b->texture = std::move(texture);
    b->set_texture_margin_all(margin);
    return b;
  }

  render::TexturePtr texture;
  engine::Rect2 region;  // texels; empty: the whole texture
  float texture_margin[4] = {0, 0, 0, 0};  // left, top, right, bottom
  bool draw_center = true;
  AxisStretch h_stretch = AxisStretch::Stretch;
  AxisStretch v_stretch = AxisStretch::Stretch;
  engine::Color modulate{1, 1, 1, 1};

  void set_texture_margin_all(float m);
  render::NineSlice nine_slice() const;

 protected:
  float default_margin(int side) const override { return texture_margin[side]; }
  void _draw(render::Canvas& canvas, const engine::Rect2& rect) const override;
};

}  // namespace torlune::ui

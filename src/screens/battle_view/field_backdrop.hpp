#pragma once
// The battle field's own background, drawn while no stage picture ships: a dusk sky over distant
// hills and a field of grass, lit where the lanes meet, reaching past the 1152 x 648 field to any
// window width (the field is centred, so the backdrop spreads to both sides). FieldPicture draws a
// shipped stage picture over it, covering the field.
#include "data/formation.hpp"
#include "render/canvas_item.hpp"
#include "render/texture.hpp"

namespace torlune::screens {

class FieldBackdrop : public render::CanvasItem {
 public:
  static constexpr engine::Vec2 FIELD{1152, 648};
  // How far the drawing reaches beyond the field on every side (wide and tall windows).
  static constexpr float REACH = 1400;

  explicit FieldBackdrop(std::string name = "FieldBackdrop") : render::CanvasItem(std::move(name)) {}
  std::string_view type_name() const override { return "FieldBackdrop"; }

  // The horizon, some way above the top lane of the fight.
  static float horizon_y() { return static_cast<float>(data::Formation::battle_top_y) - 70.0f; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

class FieldPicture : public render::CanvasItem {
 public:
  explicit FieldPicture(std::string name = "Picture") : render::CanvasItem(std::move(name)) {}
  std::string_view type_name() const override { return "FieldPicture"; }
  void set_texture(render::TexturePtr texture) {
    _texture = std::move(texture);
    queue_redraw();
  }
  const render::TexturePtr& texture() const { return _texture; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  render::TexturePtr _texture;
};

}  // namespace torlune::screens

#pragma once
// The drawn town of the lobby: the backdrop (sky, hills, the town wall, grass, the plaza with its
// fountain, paths to the three buildings, trees and lamps), the buildings with their outline and
// glow look, and the front foliage. Each piece draws its picture when one ships
// (`ui/lobby_layers/...`) and otherwise its own drawn stand-in, in world pixels of the 1152 x 648
// town.
#include <cstdint>
#include <string>
#include <vector>

#include "render/material.hpp"
#include "render/texture.hpp"
#include "ui/control.hpp"

namespace torlune::render {
class CPUParticles2D;
}

namespace torlune::screens {

class TownBackdrop : public ui::Control {
 public:
  static constexpr const char* BACKGROUND = "ui/lobby_layers/b_ground.png";
  TownBackdrop();
  std::string_view type_name() const override { return "TownBackdrop"; }
  // The walk mask of the drawn town, `cols` x `rows` row by row: 1 on the plaza and its paths.
  static std::vector<std::uint8_t> walk_mask(int cols, int rows);

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;
};

class TownFront : public ui::Control {
 public:
  static constexpr const char* FRONT = "ui/lobby_layers/d_front_cut.png";
  TownFront();
  std::string_view type_name() const override { return "TownFront"; }

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;
};

// One building in its square box: its picture through the outline shader, or its drawn stand-in
// with the same gold line and halo; `glow` 0..1 ramps in and out with the pointer.
class TownBuilding : public ui::Control {
 public:
  // The outline shader of building pictures: parameters `glow` (0..1) and `glow_color`.
  static const render::ShaderPtr& outline_shader();
  static constexpr engine::Color GLOW_COLOR{1.0f, 0.86f, 0.45f, 1.0f};
  static constexpr double HOVER_SECONDS = 0.18;

  TownBuilding(std::string id, std::string picture_path);
  std::string_view type_name() const override { return "TownBuilding"; }

  const std::string& id() const { return _id; }
  float glow() const { return _glow; }
  void set_glow(float g);
  // Starts a linear change of the glow toward `target` over 0.18 s.
  void hover_to(float target);
  render::TexturePtr picture() const { return _picture; }

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;

 private:
  void _draw_summon(render::Canvas& canvas, float s);
  void _draw_upgrade(render::Canvas& canvas, float s);
  void _draw_shop(render::Canvas& canvas, float s);
  std::string _id;
  render::TexturePtr _picture;
  render::MaterialPtr _material;
  float _glow = 0;
};

// The crystal glow over the summon building: a radial gradient drawn additively whose opacity
// breathes between 0.45 and 1 (1.5 s each way, sine in and out).
class CrystalGlow : public ui::Control {
 public:
  CrystalGlow();
  std::string_view type_name() const override { return "CrystalGlow"; }

 protected:
  void _process(double delta) override;
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;

 private:
  double _clock = 0;
};

}  // namespace torlune::screens

#pragma once
// SoulOrb: the ornament at the top of a summon banner panel. A faceted crystal (or a painted
// picture in its place) floats in a tilted ring of light, with turning rays, twinkles and rising
// motes. How much of it draws and whether it moves follows the `light_fx` setting, read once in
// `setup`. Three layers, back to front: the orb itself (additive: glows, rays, the ring's back
// half), the crystal (normal blending, bobbing) and the front (additive: the ring's front half,
// twinkles, motes). The orb ignores the pointer.
#include <array>
#include <string>

#include "render/texture.hpp"
#include "ui/control.hpp"

namespace torlune::screens::summon {

using engine::Color;
using engine::Vec2;

class SoulOrb : public ui::Control {
 public:
  struct Mote {
    float x0, t0, speed, size, drift;
  };
  static constexpr int MOTE_COUNT = 16;
  static constexpr int RING_PIECES = 26;

  SoulOrb();
  std::string_view type_name() const override { return "SoulOrb"; }

  // Once, before the orb is shown. `painted` is a picture path, used when the file exists.
  void setup(const std::string& item_kind, float side, Color color, const std::string& painted = {});

  const std::string& kind() const { return _kind; }
  int level() const { return _level; }
  double time() const { return _t; }
  bool painted() const { return _art != nullptr; }
  Color glow_color() const { return _glow_color; }
  const std::array<Mote, MOTE_COUNT>& motes() const { return _motes; }
  // Whether mote i draws at this detail level.
  bool mote_shown(int i) const;
  // Moves the orb's clock by hand (tests); the layers follow as they would in a frame.
  void advance(double seconds);

  // The drawing of each layer, called by the layer controls.
  void draw_orb(render::Canvas& canvas) const;
  void draw_crystal_layer(render::Canvas& canvas) const;
  void draw_front(render::Canvas& canvas) const;

  // The colour of a shade value 0..1: dark base, base, light base.
  Color shade_color(float v) const;

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override { draw_orb(canvas); }

 private:
  void _place_crystal();
  void _redraw_all();
  void _draw_ring(render::Canvas& canvas, bool front) const;
  void _draw_crystal(render::Canvas& canvas, Vec2 centre, float k, float tilt, float offset) const;
  void _draw_wings(render::Canvas& canvas) const;
  void _draw_star(render::Canvas& canvas) const;
  void _glow(render::Canvas& canvas, Vec2 centre, float side, Color color) const;
  Color _twinkle_color() const;

  render::TexturePtr _art;
  render::TexturePtr _glow_tex;
  std::string _kind = "fragment";
  Color _base{0.22f, 0.58f, 1.0f};
  Color _glow_color{0.4f, 0.7f, 1.0f};
  float _s = 188;
  float _u = 188.0f / 210.0f;
  double _t = 0;
  int _level = 2;
  std::array<Mote, MOTE_COUNT> _motes{};
  ui::Control* _crystal = nullptr;
  ui::Control* _front = nullptr;
};

}  // namespace torlune::screens::summon

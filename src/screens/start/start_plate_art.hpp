#pragma once
// StartPlateArt: the face of the START button: the plate picture (a drawn plate when missing)
// with a drop shadow, a breathing amber halo and a spark running round the rim with a fading
// tail; two sparks while hovered. It grows, lifts and brightens while hovered and shrinks, sinks
// and darkens while held, carrying its `follower` (the caption) along. Lets the pointer pass.
#include "render/texture.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class StartPlateArt : public ui::Control {
 public:
  static constexpr const char* PICTURE = "j_start_plate.png";
  static constexpr double LAP_TIME = 3.6;
  static constexpr int TAIL = 28;
  static constexpr double HOVER_RATE = 8.0;
  static constexpr double PRESS_RATE = 14.0;

  StartPlateArt();
  std::string_view type_name() const override { return "StartPlateArt"; }

  bool hovered = false;
  bool pressed = false;
  ui::Control* follower = nullptr;
  float follower_offset_y = 0;

  float hover() const { return _h; }
  float press() const { return _p; }
  double seconds() const { return _time; }
  float scale() const { return 1 + 0.035f * _h - 0.03f * _p; }
  float lift() const { return -2.5f * _h + 2.0f * _p; }
  // The plate box of this frame.
  engine::Rect2 plate_box() const;
  int spark_count() const { return _h >= 0.5f ? 2 : 1; }
  // The head's lap fraction of spark s.
  double spark_lap(int s) const;
  // The point at lap fraction f of the stadium path inside `box` (f = 0: middle of the top edge).
  static engine::Vec2 rim_point(const engine::Rect2& box, double f);
  // The overlay that draws halo and sparks (additive, above the plate, below the caption).
  ui::Control* effects() const { return _effects; }

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  friend class StartPlateEffects;
  void _draw_effects(render::Canvas& canvas);
  ui::Control* _effects = nullptr;
  render::TexturePtr _halo;
  float _h = 0, _p = 0;
  double _time = 0;
};

}  // namespace torlune::screens

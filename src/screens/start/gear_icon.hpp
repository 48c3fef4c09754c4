#pragma once
// GearIcon: the settings gear over its round base. Hovered, it spins up to 1.6 radians per
// second in 0.25 s and glows; left, it slows down in 0.25 s and stops where it is, the glow
// fading only once it has nearly stopped. Draws only while it moves or glows.
#include <vector>

#include "ui/control.hpp"
#include "ui_kit/hover_ease.hpp"

namespace torlune::screens {

class GearIcon : public ui::Control {
 public:
  static constexpr int TEETH = 8;
  static constexpr double SPIN_SPEED = 1.6;
  static constexpr double SPIN_TIME = 0.25;
  static constexpr const char* BASE = "lobby/icons/ui_round_base.png";

  GearIcon();
  std::string_view type_name() const override { return "GearIcon"; }

  void set_hovered(bool hovered);
  double angle() const { return _angle; }
  double speed() const { return _speed; }
  float hover() const { return _hover.amount; }
  // True while it needs redrawing every frame.
  bool animating() const { return _speed != 0 || _hover.amount != 0; }

  // The 32 points of a gear outline around `center` with tip radius `tip` and root radius `root`.
  static std::vector<engine::Vec2> outline(engine::Vec2 center, float tip, float root, double spin);

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  double _angle = 0;
  double _speed = 0;
  double _from = 0, _to = 0, _elapsed = SPIN_TIME;
  ui_kit::HoverEase _hover;
};

}  // namespace torlune::screens

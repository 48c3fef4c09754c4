#pragma once
// ExitDoor: a door emblem that swings open with light pouring out while hovered: halos, a spill
// on the floor, rays and rising sparks, all fading with how far it is open. Draws only while
// hovered or open; whoever shows it calls set_hovered on pointer enter and leave.
#include <vector>

#include "ui/control.hpp"

namespace torlune::screens {

class ExitDoor : public ui::Control {
 public:
  static constexpr float HINGE_X = -0.38f;
  static constexpr float EXTRA_WIDTH_PX = 4;
  static constexpr float SHIFT_RIGHT_PX = 5;
  static constexpr double OPEN_TIME = 0.28;

  ExitDoor();
  std::string_view type_name() const override { return "ExitDoor"; }

  void set_hovered(bool hovered);
  bool hovered() const { return _hovered; }
  float open() const { return _open; }
  double seconds() const { return _time; }

  // The opening's outline in door space: up the left side, over the half-circle top in 12
  // steps, down the right side.
  static std::vector<engine::Vec2> opening();
  // A door-leaf point swung by `open`.
  static engine::Vec2 swing(engine::Vec2 leaf, float open);

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  engine::Vec2 _to_screen(engine::Vec2 door) const;
  std::vector<engine::Vec2> _mapped(const std::vector<engine::Vec2>& door) const;
  bool _hovered = false;
  float _open = 0;
  float _from = 0, _to = 0;
  double _elapsed = OPEN_TIME;
  double _time = 0;
};

}  // namespace torlune::screens

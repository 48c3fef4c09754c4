#pragma once
// RunningLight: a spark that laps a button's rim trailing fading dots, over a breathing glow,
// while `active`. Added as a child of the button and covering it; ignores the pointer; draws
// additively. Inactive it is hidden and does no per-frame work. Its time is not reset when it is
// switched off and on, so the lap resumes where it stopped.
#include "ui/control.hpp"

namespace torlune::ui_kit {

class RunningLight : public ui::Control {
 public:
  static constexpr double LAP_TIME = 3.0;
  static constexpr int TAIL = 22;

  explicit RunningLight(std::string name = "RunningLight");
  std::string_view type_name() const override { return "RunningLight"; }

  void set_active(bool on);
  bool active() const { return _active; }
  double time() const { return _time; }

  // A point on the rim path for lap fraction `t` (0 = middle of the top edge, clockwise).
  engine::Vec2 path_point(double t) const;
  struct Path {
    engine::Rect2 rect;  // the inset rectangle the pill fills
    float radius = 0;
    float straight = 0;
    float lap = 0;
  };
  Path path() const;

  static const render::TexturePtr& glow();

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;
  void _enter_tree() override;

 private:
  bool _active = false;
  double _time = 0;
};

}  // namespace torlune::ui_kit

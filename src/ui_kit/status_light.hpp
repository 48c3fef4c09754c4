#pragma once
// StatusLight: a pulsing status lamp (minimum 30 by 30), redrawn every frame; ignores the
// pointer. Pulse = 0.8 + 0.2 sin(2.2 t), t in seconds since creation.
#include "ui/control.hpp"

namespace torlune::ui_kit {

class StatusLight : public ui::Control {
 public:
  explicit StatusLight(std::string name = {});
  std::string_view type_name() const override { return "StatusLight"; }

  engine::Color light_color{0.35f, 0.9f, 0.4f, 1};
  void set_light_color(engine::Color c) {
    light_color = c;
    queue_redraw();
  }
  double seconds() const { return _time; }
  float pulse() const;

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  double _time = 0;
};

}  // namespace torlune::ui_kit

#pragma once
// The band behind the top of the battle interface: a vertical gradient from a dark navy at the
// top edge to clear at its lower edge, so the wave label and the info line read over any field.
#include "ui/control.hpp"

namespace torlune::screens {

class TopShade : public ui::Control {
 public:
  static constexpr float HEIGHT = 130;
  static constexpr engine::Color TOP{0.01f, 0.02f, 0.06f, 0.62f};

  explicit TopShade(std::string name = "TopShade") : ui::Control(std::move(name)) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }
  std::string_view type_name() const override { return "TopShade"; }

 protected:
  void _draw(render::Canvas& canvas) override {
    const engine::Vec2 s = size();
    const engine::Vec2 points[4] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
    const engine::Color colors[4] = {TOP, TOP, TOP.with_alpha(0), TOP.with_alpha(0)};
    canvas.draw_polygon(points, colors);
  }
  void _on_resized() override { queue_redraw(); }
};

}  // namespace torlune::screens

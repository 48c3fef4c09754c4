#pragma once
// ColorRect: a rectangle of one colour (shades behind windows, bars, swatches). Takes the
// pointer (MouseFilter::Stop) like any control, so a full-screen shade blocks what is beneath.
#include "ui/control.hpp"

namespace torlune::ui {

class ColorRect : public Control {
 public:
  explicit ColorRect(Color color = Color::white(), std::string name = {}) : Control(std::move(name)), _color(color) {}
  std::string_view type_name() const override { return "ColorRect"; }
  void set_color(Color c) {
    _color = c;
    queue_redraw();
  }
  Color color() const { return _color; }

 protected:
  void _draw(render::Canvas& canvas) override { canvas.draw_rect(get_item_rect(), _color); }

 private:
  Color _color;
};

}  // namespace torlune::ui

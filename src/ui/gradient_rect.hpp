#pragma once
// GradientRect: a vertical or radial gradient filling the control, drawn as a coloured mesh
// (see render/gradient_mesh.hpp): backdrops, glows, mist bands and vignettes. Lets the pointer
// pass.
#include <vector>

#include "render/gradient_mesh.hpp"
#include "ui/control.hpp"

namespace torlune::ui {

class GradientRect : public Control {
 public:
  enum class Kind { Vertical, Radial };

  GradientRect(Kind kind, std::vector<render::GradientStop> stops, std::string name = {})
      : Control(std::move(name)), _kind(kind), _stops(std::move(stops)) {
    set_mouse_filter(MouseFilter::Ignore);
  }
  std::string_view type_name() const override { return "GradientRect"; }
  Kind kind() const { return _kind; }
  const std::vector<render::GradientStop>& stops() const { return _stops; }

 protected:
  void _draw(render::Canvas& canvas) override {
    if (_kind == Kind::Vertical)
      render::draw_vertical_gradient(canvas, get_item_rect(), _stops);
    else
      render::draw_radial_gradient(canvas, get_item_rect(), _stops);
  }

 private:
  Kind _kind;
  std::vector<render::GradientStop> _stops;
};

}  // namespace torlune::ui

#pragma once
// PanelContainer: draws its "panel" box and places every child inside the box's content margins.
#include "ui/container.hpp"

namespace torlune::ui {

class PanelContainer : public Container {
 public:
  using Container::Container;
  std::string_view type_name() const override { return "PanelContainer"; }
  std::vector<std::string_view> theme_types() const override { return {"PanelContainer"}; }

 protected:
  Vec2 _get_minimum_size() const override;
  void _sort() override;
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::ui

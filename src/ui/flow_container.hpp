#pragma once
// FlowContainer (horizontal): children left to right at their minimum sizes, starting a new row
// when the next one would pass the right edge; rows are as tall as their tallest child and
// h_separation / v_separation apart. The minimum height is that of the rows at the current width.
#include "ui/container.hpp"

namespace torlune::ui {

class FlowContainer : public Container {
 public:
  using Container::Container;
  std::string_view type_name() const override { return "FlowContainer"; }
  std::vector<std::string_view> theme_types() const override { return {"HFlowContainer", "FlowContainer"}; }

  int line_count() const { return _lines; }

 protected:
  Vec2 _get_minimum_size() const override;
  void _sort() override;
  void _on_resized() override { update_minimum_size(); }

 private:
  // Places (or only measures) the rows at `width`; answers the height.
  float _flow(float width, bool place);
  mutable int _lines = 0;
};

using HFlowContainer = FlowContainer;

}  // namespace torlune::ui

#pragma once
// CenterContainer: every child at its minimum size in the middle (or with its top-left corner
// at the middle when use_top_left).
#include "ui/container.hpp"

namespace torlune::ui {

class CenterContainer : public Container {
 public:
  using Container::Container;
  std::string_view type_name() const override { return "CenterContainer"; }
  std::vector<std::string_view> theme_types() const override { return {"CenterContainer"}; }
  void set_use_top_left(bool on) {
    _top_left = on;
    queue_sort();
  }

 protected:
  Vec2 _get_minimum_size() const override;
  void _sort() override;

 private:
  bool _top_left = false;
};

}  // namespace torlune::ui

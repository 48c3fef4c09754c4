#pragma once
// MarginContainer: every child fills the rectangle less the four margins (theme constants
// margin_left / margin_top / margin_right / margin_bottom, overridable).
#include "ui/container.hpp"

namespace torlune::ui {

class MarginContainer : public Container {
 public:
  using Container::Container;
  std::string_view type_name() const override { return "MarginContainer"; }
  std::vector<std::string_view> theme_types() const override { return {"MarginContainer"}; }

  void set_margins(int left, int top, int right, int bottom);
  void set_margin_all(int m) { set_margins(m, m, m, m); }

 protected:
  Vec2 _get_minimum_size() const override;
  void _sort() override;

 private:
  float _m(int side) const;
};

}  // namespace torlune::ui

#pragma once
// GridContainer: children in rows of `columns`, left to right. A column is as wide as its widest
// child's minimum, a row as tall as its tallest; columns holding a child with h EXPAND (rows with
// v EXPAND) share the spare room equally. Gaps: h_separation and v_separation.
#include "ui/container.hpp"

namespace torlune::ui {

class GridContainer : public Container {
 public:
  using Container::Container;
  std::string_view type_name() const override { return "GridContainer"; }
  std::vector<std::string_view> theme_types() const override { return {"GridContainer"}; }

  void set_columns(int columns);
  int columns() const { return _columns; }
  void set_h_separation(int px) { add_theme_constant_override("h_separation", px); }
  void set_v_separation(int px) { add_theme_constant_override("v_separation", px); }

 protected:
  Vec2 _get_minimum_size() const override;
  void _sort() override;

 private:
  struct Measure {
    std::vector<float> col_w, row_h;
    std::vector<bool> col_ex, row_ex;
  };
  Measure _measure() const;
  int _columns = 1;
};

}  // namespace torlune::ui

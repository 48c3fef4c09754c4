#pragma once
// Range: a value between min and max snapped to step (0 = no snapping); value_changed fires when
// the value actually changes.
#include "ui/control.hpp"

namespace torlune::ui {

class Range : public Control {
 public:
  using Control::Control;
  std::string_view type_name() const override { return "Range"; }

  void set_min(double v);
  void set_max(double v);
  void set_step(double v);
  double min_value() const { return _min; }
  double max_value() const { return _max; }
  double step() const { return _step; }
  void set_value(double v);
  // Sets without value_changed.
  void set_value_no_signal(double v);
  double value() const { return _value; }
  // (value - min) / (max - min), 0 when the range is empty.
  double ratio() const;
  void set_ratio(double r) { set_value(_min + r * (_max - _min)); }

  engine::Signal<double> value_changed;

 protected:
  double _snap(double v) const;

 private:
  double _min = 0, _max = 100, _step = 1, _value = 0;
};

}  // namespace torlune::ui

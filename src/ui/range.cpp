/*
 * New values pass through _snap(), and a changed limit or step re-applies the current value, so
 * those setters can emit value_changed too.
 */
#include "ui/range.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::ui {

double Range::_snap(double v) const {
  if (!std::isfinite(v)) v = _min;
  // Steps count from _min, not from zero: min 1, step 5 and value 8 give 1 + 1 * 5 = 6.
  if (_step > 0) v = _min + std::round((v - _min) / _step) * _step;
  // The inner max keeps the bounds in order when _max is below _min; the result is then _min.
  return std::clamp(v, _min, std::max(_min, _max));
}

void Range::set_min(double v) {
  _min = v;
  set_value(_value);
  queue_redraw();
}
void Range::set_max(double v) {
  _max = v;
  set_value(_value);
  queue_redraw();
}
void Range::set_step(double v) {
  _step = std::max(0.0, v);
  set_value(_value);
}

void Range::set_value(double v) {
  double s = _snap(v);
  if (s == _value) return;
  _value = s;
  queue_redraw();
  value_changed.emit(s);
}

void Range::set_value_no_signal(double v) {
  _value = _snap(v);
  queue_redraw();
}

double Range::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

}  // namespace torlune::ui

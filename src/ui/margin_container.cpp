/*
 * Insets children by four margins held as theme constant overrides rather than in fields. Children
 * share one rectangle, so the minimum is the largest child per axis, not a sum.
 */
#include "ui/margin_container.hpp"

#include <algorithm>

namespace torlune::ui {

namespace {
// The order is the side index that _m() takes.
const char* const MARGIN_NAMES[4] = {"margin_left", "margin_top", "margin_right", "margin_bottom"};
}

void MarginContainer::set_margins(int left, int top, int right, int bottom) {
  const int v[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) add_theme_constant_override(MARGIN_NAMES[i], v[i]);
}

float MarginContainer::_m(int side) const { return float(get_theme_constant(MARGIN_NAMES[side])); }

Vec2 MarginContainer::_get_minimum_size() const {
  Vec2 m;
  for (Control* c : layout_children()) {
    Vec2 cm = c->get_combined_minimum_size();
    m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
  }
  // Margins of 4, 2, 4, 2 around a 50 by 20 child give 58 by 24.
  return m + Vec2{_m(0) + _m(2), _m(1) + _m(3)};
}

void MarginContainer::_sort() {
  Rect2 inner{_m(0), _m(1), size().x - _m(0) - _m(2), size().y - _m(1) - _m(3)};
  for (Control* c : layout_children()) fit_child(c, inner);
}

}  // namespace torlune::ui

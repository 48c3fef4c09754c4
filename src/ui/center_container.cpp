/*
 * Takes the largest child minimum per axis as its own, or zero in top-left mode, then places each
 * visible child at a floored position, so it starts on whole units.
 */
#include "ui/center_container.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::ui {

Vec2 CenterContainer::_get_minimum_size() const {
  if (_top_left) return {};
  Vec2 m;
  for (Control* c : layout_children()) {
    Vec2 cm = c->get_combined_minimum_size();
    m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
  }
  return m;
}

void CenterContainer::_sort() {
  for (Control* c : layout_children()) {
    Vec2 m = c->get_combined_minimum_size();
    Vec2 at = _top_left ? (size() * 0.5f).floor() : ((size() - m) * 0.5f).floor();
    fit_child_in_rect(c, {at, m});
  }
}

}  // namespace torlune::ui

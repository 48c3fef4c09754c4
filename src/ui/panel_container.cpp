/*
 * Sizes, places and draws from the same "panel" style box, so a theme change affects all three.
 * Children overlap in the box's content rectangle, hence the minimum takes the largest child per
 * axis.
 */
#include "ui/panel_container.hpp"

#include <algorithm>

namespace torlune::ui {

Vec2 PanelContainer::_get_minimum_size() const {
  Vec2 m;
  for (Control* c : layout_children()) {
    Vec2 cm = c->get_combined_minimum_size();
    m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
  }
  return m + get_theme_stylebox("panel")->minimum_size();
}

void PanelContainer::_sort() {
  Rect2 inner = get_theme_stylebox("panel")->content_rect(get_item_rect());
  for (Control* c : layout_children()) fit_child(c, inner);
}

void PanelContainer::_draw(render::Canvas& canvas) { get_theme_stylebox("panel")->draw(canvas, get_item_rect()); }

}  // namespace torlune::ui

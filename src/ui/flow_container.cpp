/*
 * Measuring and placing share one pass, _flow: it gathers children into a row, and a child that
 * would overflow flushes the row first. Only the placing call from _sort runs fit_child, since
 * heights are known once a row is full. Both calls update _lines.
 */
#include "ui/flow_container.hpp"

#include <algorithm>

namespace torlune::ui {

float FlowContainer::_flow(float width, bool place) {
  const float hs = float(get_theme_constant("h_separation")), vs = float(get_theme_constant("v_separation"));
  float x = 0, y = 0, row_h = 0;
  int lines = 0;
  std::vector<std::pair<Control*, Vec2>> row;
  auto flush = [&] {
    if (row.empty()) return;
    if (place) {
      float rx = 0;
      for (auto& [c, m] : row) {
        fit_child(c, {rx, y, m.x, row_h});
        rx += m.x + hs;
      }
    }
    y += row_h + vs;
    ++lines;
    row.clear();
    x = 0;
    row_h = 0;
  };
  for (Control* c : layout_children()) {
    Vec2 m = c->get_combined_minimum_size();
    // A row's first child is taken even when wider than `width`, so no row is empty.
    if (!row.empty() && x + m.x > width) flush();
    row.emplace_back(c, m);
    x += m.x + hs;
    row_h = std::max(row_h, m.y);
  }
  flush();
  _lines = lines;
  // Each flush adds a gap, so the last one comes off.
  return lines ? y - vs : 0;
}

Vec2 FlowContainer::_get_minimum_size() const {
  float widest = 0;
  for (Control* c : layout_children()) widest = std::max(widest, c->get_combined_minimum_size().x);
  float h = const_cast<FlowContainer*>(this)->_flow(std::max(size().x, widest), false);
  return {widest, h};
}

void FlowContainer::_sort() { _flow(size().x, true); }

}  // namespace torlune::ui

/*
 * Lays children out in a grid from one shared measurement: _measure finds the largest minimum per
 * column and row, _get_minimum_size adds them up with the gaps, and _sort widens the expanding
 * ones before placing children. All three number cells by child index, row by row, so they must
 * use the same column count.
 */
#include "ui/grid_container.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace torlune::ui {

void GridContainer::set_columns(int columns) {
  _columns = std::max(1, columns);
  update_minimum_size();
  queue_sort();
}

GridContainer::Measure GridContainer::_measure() const {
  Measure m;
  auto kids = layout_children();
  // Never more columns than children, so two children in five columns leave no empty columns or
  // gaps. With no children this gives one column and no rows.
  const size_t cols = std::min<size_t>(size_t(_columns), std::max<size_t>(kids.size(), 1));
  // Rounds up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows.
  const size_t rows = (kids.size() + cols - 1) / cols;
  m.col_w.assign(cols, 0);
  m.col_ex.assign(cols, false);
  m.row_h.assign(rows, 0);
  m.row_ex.assign(rows, false);
  for (size_t i = 0; i < kids.size(); ++i) {
    size_t c = i % cols, r = i / cols;
    Vec2 mn = kids[i]->get_combined_minimum_size();
    m.col_w[c] = std::max(m.col_w[c], mn.x);
    m.row_h[r] = std::max(m.row_h[r], mn.y);
    if (kids[i]->h_size_flags() & size_flags::EXPAND) m.col_ex[c] = true;
    if (kids[i]->v_size_flags() & size_flags::EXPAND) m.row_ex[r] = true;
  }
  return m;
}

Vec2 GridContainer::_get_minimum_size() const {
  Measure m = _measure();
  if (m.row_h.empty()) return {};
  float w = std::accumulate(m.col_w.begin(), m.col_w.end(), 0.0f) +
            float(get_theme_constant("h_separation")) * float(m.col_w.size() - 1);
  float h = std::accumulate(m.row_h.begin(), m.row_h.end(), 0.0f) +
            float(get_theme_constant("v_separation")) * float(m.row_h.size() - 1);
  return {w, h};
}

namespace {
// Adds the spare room to the expanding entries, equally.
void spread(std::vector<float>& len, const std::vector<bool>& ex, float room) {
  long n = std::count(ex.begin(), ex.end(), true);
  if (n == 0 || room <= 0) return;
  for (size_t i = 0; i < len.size(); ++i)
    if (ex[i]) len[i] += room / float(n);
}
}  // namespace

void GridContainer::_sort() {
  auto kids = layout_children();
  if (kids.empty()) return;
  Measure m = _measure();
  const float hs = float(get_theme_constant("h_separation")), vs = float(get_theme_constant("v_separation"));
  Vec2 min = _get_minimum_size();
  spread(m.col_w, m.col_ex, size().x - min.x);
  spread(m.row_h, m.row_ex, size().y - min.y);
  const size_t cols = m.col_w.size();
  std::vector<float> col_x(cols, 0), row_y(m.row_h.size(), 0);
  for (size_t c = 1; c < cols; ++c) col_x[c] = col_x[c - 1] + m.col_w[c - 1] + hs;
  for (size_t r = 1; r < row_y.size(); ++r) row_y[r] = row_y[r - 1] + m.row_h[r - 1] + vs;
  for (size_t i = 0; i < kids.size(); ++i) {
    size_t c = i % cols, r = i / cols;
    // Both edges are rounded, not the width, so neighbours neither overlap nor drift: three
    // columns of 33.33 without gaps end at 33, 67 and 100.
    float x0 = std::round(col_x[c]), x1 = std::round(col_x[c] + m.col_w[c]);
    float y0 = std::round(row_y[r]), y1 = std::round(row_y[r] + m.row_h[r]);
    fit_child(kids[i], {x0, y0, x1 - x0, y1 - y0});
  }
}

}  // namespace torlune::ui

/*
 * Draws the value kept by Range as a fill box over a background box.
 */
#include "ui/progress_bar.hpp"

#include <cmath>

namespace torlune::ui {

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) { set_mouse_filter(MouseFilter::Ignore); }

Vec2 ProgressBar::_get_minimum_size() const {
  Vec2 a = get_theme_stylebox("background")->minimum_size(), b = get_theme_stylebox("fill")->minimum_size();
  // The floor of 4 keeps the bar visible when both boxes ask for no height.
  return {std::max(a.x, b.x), std::max({a.y, b.y, 4.0f})};
}

Rect2 ProgressBar::fill_rect() const {
  // Rounded to whole units: a ratio of 0.25 over 150 gives 38.
  float w = std::round(float(ratio()) * size().x);
  return {0, 0, w, size().y};
}

void ProgressBar::_draw(render::Canvas& canvas) {
  get_theme_stylebox("background")->draw(canvas, get_item_rect());
  Rect2 f = fill_rect();
  if (f.size.x > 0) get_theme_stylebox("fill")->draw(canvas, f);
}

}  // namespace torlune::ui

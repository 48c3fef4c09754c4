/*
 * Margin arithmetic for boxes: content margins shrink a control's rectangle to its content, expand
 * margins grow it to the area drawn.
 */
#include "ui/style_box.hpp"

namespace torlune::ui {

void StyleBox::set_content_margin_all(float margin) {
  for (float& m : _content) m = margin;
}

void StyleBox::set_expand_margin_all(float margin) {
  for (float& m : _expand) m = margin;
}

// Sides left at -1 count with the subclass's default_margin, so borders 2 wide give {4, 4}.
engine::Vec2 StyleBox::minimum_size() const {
  return {content_margin(0) + content_margin(2), content_margin(1) + content_margin(3)};
}

engine::Rect2 StyleBox::content_rect(const engine::Rect2& rect) const {
  return {rect.position + content_offset(), rect.size - minimum_size()};
}

engine::Rect2 StyleBox::drawn_rect(const engine::Rect2& rect) const {
  return {rect.position - engine::Vec2{_expand[0], _expand[1]},
          rect.size + engine::Vec2{_expand[0] + _expand[2], _expand[1] + _expand[3]}};
}

}  // namespace torlune::ui

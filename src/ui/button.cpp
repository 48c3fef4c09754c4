/*
 * Measures and paints an icon and a text inside a theme box chosen by the button's state.
 * _get_minimum_size and _draw both go through _style_text, which loads the one shared paragraph
 * with the current text, style and width. It must therefore run before the paragraph is measured
 * or drawn. Setters that can affect the size ask for a new minimum as well as a repaint.
 */
#include "ui/button.hpp"

#include <algorithm>
#include <cmath>

#include "render/text/font.hpp"

namespace torlune::ui {

Button::Button(std::string text, std::string name) : BaseButton(std::move(name)), _text(std::move(text)) {
  set_default_cursor_shape(CursorShape::PointingHand);
}

void Button::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  update_minimum_size();
  queue_redraw();
}
void Button::set_icon(render::TexturePtr icon) {
  _icon = std::move(icon);
  update_minimum_size();
  queue_redraw();
}
void Button::set_icon_max_width(float w) {
  _icon_max = w;
  update_minimum_size();
  queue_redraw();
}
void Button::set_flat(bool flat) {
  _flat = flat;
  update_minimum_size();
  queue_redraw();
}
void Button::set_text_alignment(render::HAlign a) {
  _align = a;
  // Alignment moves the content without changing its size, so a repaint is enough.
  queue_redraw();
}
void Button::set_font_role(std::string role) {
  _role = std::move(role);
  update_minimum_size();
  queue_redraw();
}
void Button::set_font_size(int size) {
  _font_size = size;
  update_minimum_size();
  queue_redraw();
}
void Button::set_autowrap(bool on) {
  _wrap = on;
  update_minimum_size();
  queue_redraw();
}

void Button::_on_state_changed() {
  queue_redraw();
}

StyleBoxPtr Button::current_box() const {
  switch (draw_mode()) {
    case DrawMode::Normal: return get_theme_stylebox("normal");
    case DrawMode::Hover: return get_theme_stylebox("hover");
    case DrawMode::Pressed: return get_theme_stylebox("pressed");
    case DrawMode::HoverPressed:
      // The hovered look of a pressed button is optional in a theme; without it the plain pressed
      // box is used. The font colour follows the same rule.
      return has_theme_stylebox("hover_pressed") ? get_theme_stylebox("hover_pressed") : get_theme_stylebox("pressed");
    case DrawMode::Disabled: return get_theme_stylebox("disabled");
  }
  return get_theme_stylebox("normal");
}

Color Button::current_font_color() const {
  switch (draw_mode()) {
    case DrawMode::Normal: return get_theme_color("font_color");
    case DrawMode::Hover: return get_theme_color("font_hover_color");
    case DrawMode::Pressed: return get_theme_color("font_pressed_color");
    case DrawMode::HoverPressed:
      return has_theme_color("font_hover_pressed_color") ? get_theme_color("font_hover_pressed_color")
                                                         : get_theme_color("font_pressed_color");
    case DrawMode::Disabled: return get_theme_color("font_disabled_color");
  }
  return get_theme_color("font_color");
}

Vec2 Button::_icon_size() const {
  if (!_icon) return {};
  Vec2 s = _icon->size();
  // Only ever shrinks, keeping the proportions: a 64x32 icon with a limit of 16 becomes 16x8.
  if (_icon_max > 0 && s.x > _icon_max) s = s * (_icon_max / s.x);
  return s;
}

// Const so that measuring can use it; the paragraph it fills is mutable for that reason. A width
// of 0 goes with unwrapped text.
void Button::_style_text(float width) const {
  render::TextStyle st;
  st.font = font_for_role(_role);
  // The role's font comes first, and the theme's font steps in when the role yields none. Likewise
  // a font size of 0 or less means the theme's size.
  if (!st.font) st.font = get_theme_font("font");
  st.size = _font_size > 0 ? _font_size : get_theme_font_size("font_size");
  st.color = current_font_color();
  st.outline_size = get_theme_constant("outline_size");
  st.outline_color = get_theme_color("font_outline_color");
  _para.set_text(_text);
  _para.set_style(st);
  render::LayoutOptions o;
  o.width = width;
  o.wrap = _wrap ? render::WrapMode::WordSmart : render::WrapMode::None;
  o.h_align = _align;
  // _draw leaves the paragraph left-aligned, so this comparison also brings back the button's own
  // alignment for the next use.
  if (!(o == _para.options())) _para.set_options(o);
}

Vec2 Button::_get_minimum_size() const {
  // Measured with the "normal" box whatever the state, so hovering or pressing does not change the
  // minimum size through a different box.
  StyleBoxPtr box = get_theme_stylebox("normal");
  Vec2 m = box->minimum_size();
  Vec2 icon = _icon_size();
  Vec2 text;
  if (!_text.empty()) {
    // Wrapped text is measured against the button's present width, so its height depends on the
    // size the button has now.
    _style_text(_wrap ? std::max(0.0f, size().x - m.x - icon.x - _leading_room() - _trailing_room()) : 0);
    text = _para.minimum_size();
  }
  float gap = (!_text.empty() && _icon) ? float(get_theme_constant("h_separation")) : 0;
  m.x += icon.x + gap + text.x + _leading_room() + _trailing_room();
  m.y += std::max(icon.y, text.y);
  // Rounded up so that a fraction of a pixel is not cut off. A 20x10 box minimum, a 16x16 icon, a
  // gap of 4 and a text of 50.3x18 give 90.3 by 28, returned as 91 by 28.
  return {std::ceil(m.x), std::ceil(m.y)};
}

void Button::_draw(render::Canvas& canvas) {
  const Rect2 r = get_item_rect();
  StyleBoxPtr box = current_box();
  // A flat button skips only the painting; the box still sets the content margins below.
  if (!_flat) box->draw(canvas, r);
  Rect2 content = box->content_rect(r);
  content.position.x += _leading_room();
  content.size.x -= _leading_room() + _trailing_room();
  // Gets the content area before the leading and trailing room is taken off, so a subclass can
  // draw in that room. It runs before the icon and text, which land on top.
  _draw_extra(canvas, box->content_rect(r));

  const Vec2 icon = _icon_size();
  const float gap = (!_text.empty() && _icon) ? float(get_theme_constant("h_separation")) : 0;
  float text_w = 0;
  if (!_text.empty()) {
    _style_text(_wrap ? std::max(0.0f, content.size.x - icon.x - gap) : 0);
    text_w = _para.size().x;
  }
  // Icon and text as one group, placed by the alignment.
  const float group = icon.x + gap + text_w;
  // With 100 of content width, an icon of 16, a gap of 4 and a text of 50, the group is 70 wide.
  // Centred, the icon starts at 15 and the text at 35.
  float x = content.position.x;
  if (_align == render::HAlign::Center) x += std::floor((content.size.x - group) * 0.5f);
  else if (_align == render::HAlign::Right) x += content.size.x - group;
  if (_icon) {
    Color tint = get_theme_color(is_disabled() ? "icon_disabled_color" : "icon_normal_color");
    float y = content.position.y + std::floor((content.size.y - icon.y) * 0.5f);
    canvas.draw_texture_rect(_icon, {x, y, icon.x, icon.y}, false, tint);
    x += icon.x + gap;
  }
  if (!_text.empty()) {
    float y = content.position.y + std::floor((content.size.y - _para.size().y) * 0.5f);
    // The paragraph aligns inside its own width; draw it left-aligned at the group position.
    render::LayoutOptions o = _para.options();
    o.h_align = render::HAlign::Left;
    _para.set_options(o);
    _para.draw(canvas, {x, y});
  }
  // BaseButton starts with FocusMode::Click, so the focus box appears only on buttons switched to
  // All. It is drawn last, over everything else.
  if (has_focus() && focus_mode() == FocusMode::All) get_theme_stylebox("focus")->draw(canvas, r);
}

}  // namespace torlune::ui

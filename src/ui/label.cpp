/*
 * Stores text and appearance settings, and pushes them into the paragraph in _refresh just before
 * measuring, querying or drawing. Setters therefore do no layout themselves: they store the value
 * and ask for a redraw, plus a new minimum size where the needed space may differ. Values not
 * overridden on the label are read from the theme at each refresh, so they are never copied into
 * its own fields.
 */
#include "ui/label.hpp"

#include <cmath>

#include "render/text/font.hpp"

namespace torlune::ui {

Label::Label(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
  set_mouse_filter(MouseFilter::Ignore);
}

// For settings that can alter the space the text needs. Colour, shadow, alignment and the visible
// character count skip this and just redraw.
void Label::_changed() {
  queue_redraw();
  update_minimum_size();
}

void Label::set_text(std::string text) {
  // Setting the same text again costs no redraw or layout, so callers may do it every frame.
  if (text == _text) return;
  _text = std::move(text);
  _changed();
}

void Label::set_font_role(std::string role) {
  _role = std::move(role);
  _changed();
}
void Label::set_font(FontPtr font) {
  _font = std::move(font);
  _changed();
}
void Label::set_font_size(int size) {
  _font_size = size;
  _changed();
}
void Label::set_font_color(Color c) {
  _color = c;
  queue_redraw();
}

void Label::_on_theme_changed() { queue_redraw(); }
void Label::set_outline(int size, Color color) {
  _outline_size = size;
  _outline_color = color;
  _changed();
}
void Label::set_shadow(Color color, Vec2 offset, int outline_size) {
  _shadow_color = color;
  _shadow_offset = offset;
  _shadow_outline = outline_size;
  queue_redraw();
}
void Label::set_autowrap_mode(AutowrapMode mode) {
  _wrap = mode;
  _changed();
}
void Label::set_horizontal_alignment(HAlign a) {
  _halign = a;
  queue_redraw();
}
void Label::set_vertical_alignment(VAlign a) {
  _valign = a;
  queue_redraw();
}
void Label::set_clip_text(bool clip) {
  _clip = clip;
  set_clip_children(clip);
  _changed();
}
void Label::set_ellipsis(bool on) {
  _ellipsis = on;
  _changed();
}
void Label::set_max_lines_visible(int lines) {
  _max_lines = lines;
  _changed();
}
void Label::set_line_spacing(float extra) {
  _line_spacing = extra;
  _changed();
}
void Label::set_visible_characters(long count) {
  _visible_chars = count;
  queue_redraw();
}

FontPtr Label::font() const {
  if (_font) return _font;
  // A role that yields no font falls through to the theme.
  if (auto f = font_for_role(_role)) return f;
  return get_theme_font("font");
}

int Label::font_size() const { return _font_size > 0 ? _font_size : get_theme_font_size("font_size"); }

Color Label::font_color() const { return _color ? *_color : get_theme_color("font_color"); }

// Runs first in each _refresh; a subclass overrides it to feed the paragraph something other than
// the plain text.
void Label::_set_source() { _para.set_text(_text); }

void Label::_refresh() {
  _set_source();
  render::TextStyle st;
  st.font = font();
  st.size = font_size();
  st.color = font_color();
  // An outline size set to 0 still counts as an override, unlike a font size of 0, which means the
  // theme's.
  st.outline_size = _outline_size ? *_outline_size : get_theme_constant("outline_size");
  st.outline_color = _outline_color ? *_outline_color : get_theme_color("font_outline_color");
  _para.set_style(st);
  render::LayoutOptions o;
  o.width = size().x;
  o.height = size().y;
  o.wrap = _wrap;
  o.h_align = _halign;
  o.v_align = _valign;
  // The label's spacing is added to the theme's, not used in its place: 2 here and 3 in the theme
  // give 5.
  o.line_spacing = _line_spacing + float(get_theme_constant("line_spacing"));
  o.max_lines = _max_lines;
  o.ellipsis = _ellipsis;
  if (!(o == _para.options())) _para.set_options(o);
}

Vec2 Label::_get_minimum_size() const {
  // The cast is needed because _refresh is not const; measuring must see the settings made since
  // the last draw.
  const_cast<Label*>(this)->_refresh();
  Vec2 m = _para.minimum_size();
  // A clipped, wrapping or cut label takes the width it is given; the height stays. (Asking for
  // the text's own width while unplaced at width 0, and for none once placed, made a label that
  // takes its width from its minimum grow and shrink on every layout.)
  if (_clip || _wrap != AutowrapMode::None || _ellipsis) m.x = 0;
  // Clipped text without wrapping asks for one line at most: three lines of 20 need 60 but report
  // 20.
  if (_clip && _wrap == AutowrapMode::None) m.y = std::min(m.y, float(font()->line_height(font_size())));
  return {std::ceil(m.x), std::ceil(m.y)};
}

void Label::_on_resized() {
  // Wrapped text gets taller or shorter with the width; update_minimum_size tells the parents only
  // when it did. (A new size is redrawn anyway, which is all that alignment needs.)
  if (_wrap != AutowrapMode::None || _ellipsis) update_minimum_size();
}

int Label::get_line_count() {
  _refresh();
  return _para.line_count();
}

bool Label::is_truncated() {
  _refresh();
  return _para.layout().truncated;
}

const render::TextLayout& Label::text_layout() {
  _refresh();
  return _para.layout();
}

Vec2 Label::_text_origin() { return {}; }

render::TextDrawOptions Label::_draw_options() const {
  render::TextDrawOptions d;
  Color shadow = _shadow_color ? *_shadow_color : get_theme_color("font_shadow_color");
  d.shadow_color = shadow;
  d.shadow_x = _shadow_offset.x;
  d.shadow_y = _shadow_offset.y;
  // The theme's offset applies until set_shadow gives the label its own colour and offset
  // together. The shadow's outline size comes from the label in both cases.
  if (!_shadow_color) {
    d.shadow_x = float(get_theme_constant("shadow_offset_x"));
    d.shadow_y = float(get_theme_constant("shadow_offset_y"));
  }
  d.shadow_outline_size = _shadow_outline;
  d.visible_chars = _visible_chars;
  return d;
}

void Label::_draw(render::Canvas& canvas) {
  _refresh();
  // Tests the label's own text, so a subclass with another source draws nothing here while _text
  // is empty.
  if (_text.empty()) return;
  _para.draw(canvas, _text_origin(), _draw_options());
}

}  // namespace torlune::ui

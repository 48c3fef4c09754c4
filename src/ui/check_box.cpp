/*
 * Two toggle buttons that reserve room beside their text and draw a mark there. The room methods
 * add h_separation to the mark's width, and _draw_extra paints at the matching end of the content
 * rectangle it is given, so both must work from the same width. Each draws the theme picture for
 * the pressed state if there is one, and otherwise builds the mark from shapes in theme colours.
 */
#include "ui/check_box.hpp"

#include <cmath>

#include "ui/style_box_flat.hpp"

namespace torlune::ui {

namespace {
// The theme picture for the state, when the theme has one.
render::TexturePtr state_icon(const Control& c, bool on) { return c.get_theme_icon(on ? "checked" : "unchecked"); }
}  // namespace

CheckBox::CheckBox(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
  set_toggle_mode(true);
  set_flat(true);
  set_text_alignment(render::HAlign::Left);
}

float CheckBox::_leading_room() const {
  return float(get_theme_constant("check_size") + get_theme_constant("h_separation"));
}

void CheckBox::_draw_extra(render::Canvas& canvas, const Rect2& content) {
  const float s = float(get_theme_constant("check_size"));
  // Centred vertically and floored: a content height of 31 with a check_size of 20 puts the box 5
  // below the top.
  Rect2 box{content.position.x, content.position.y + std::floor((content.size.y - s) * 0.5f), s, s};
  if (auto tex = state_icon(*this, is_pressed())) {
    canvas.draw_texture_rect(tex, box);
    return;
  }
  StyleBoxFlat frame;
  frame.bg_color = get_theme_color("check_off_color");
  frame.border_color = is_pressed() ? get_theme_color("check_on_color") : Color::hex(0x6D77A0);
  frame.set_border_width_all(2);
  frame.set_corner_radius_all(4);
  frame.draw(canvas, box);
  if (is_pressed()) {
    // A tick from the lower left up to the right.
    const Vec2 pts[3] = {box.position + Vec2{s * 0.22f, s * 0.52f}, box.position + Vec2{s * 0.42f, s * 0.72f},
                         box.position + Vec2{s * 0.78f, s * 0.30f}};
    // The stroke grows with the box but is at least 2 wide: a size of 20 gives 2.8, a size of 10
    // gives 2 rather than 1.4.
    canvas.draw_polyline(pts, get_theme_color("check_on_color"), std::max(2.0f, s * 0.14f), true);
  }
}

CheckButton::CheckButton(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
  set_toggle_mode(true);
  set_flat(true);
  set_text_alignment(render::HAlign::Left);
}

// The switch is check_size high; a switch picture keeps its own proportions.
float CheckButton::_switch_width() const {
  const float h = float(get_theme_constant("check_size"));
  // A picture of 64 by 32 at a check_size of 20 gives a width of 40. It is the current state's
  // picture, so two pictures of different proportions change the trailing room on a toggle.
  if (auto tex = state_icon(*this, is_pressed()); tex && tex->height() > 0) return h * tex->size().x / tex->size().y;
  return h * 1.9f;
}

float CheckButton::_trailing_room() const { return _switch_width() + float(get_theme_constant("h_separation")); }

void CheckButton::_draw_extra(render::Canvas& canvas, const Rect2& content) {
  const float h = float(get_theme_constant("check_size"));
  const float w = _switch_width();
  Rect2 track{content.end().x - w, content.position.y + std::floor((content.size.y - h) * 0.5f), w, h};
  if (auto tex = state_icon(*this, is_pressed())) {
    canvas.draw_texture_rect(tex, track);
    return;
  }
  StyleBoxFlat pill;
  pill.bg_color = get_theme_color(is_pressed() ? "check_on_color" : "check_off_color");
  pill.set_corner_radius_all(h * 0.5f);
  pill.draw(canvas, track);
  // The knob keeps 3 units clear of the pill's edge. With h 20 and w 38 its radius is 7 and its
  // centre is 10 from the left when up, 28 when pressed.
  const float r = h * 0.5f - 3;
  const float cx = is_pressed() ? track.end().x - h * 0.5f : track.position.x + h * 0.5f;
  canvas.draw_circle({cx, track.position.y + h * 0.5f}, r, Color::hex(0xF2EEE4), true, -1, true);
}

}  // namespace torlune::ui

/*
 * Turns pointer gestures on a horizontal track into changes of the ratio held by Range, and draws
 * track, filled part and knob from it. A left press sets _dragging, jumps to the pointer and makes
 * later motion move the value; a release or a cancelled hold ends it. The value_changed handler
 * notes changes made in between, which drag_ended then reports. Pointer mapping and drawing share
 * one geometry: the knob's centre runs from one radius inside the left edge to one radius inside
 * the right.
 */
#include "ui/h_slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input_event.hpp"

namespace torlune::ui {

HSlider::HSlider(std::string name) : Range(std::move(name)) {
  set_default_cursor_shape(CursorShape::PointingHand);
  set_focus_mode(FocusMode::Click);
  value_changed.connect(this, [this](double) { _changed_in_drag |= _dragging; });
}

Vec2 HSlider::_get_minimum_size() const {
  float r = float(get_theme_constant("grabber_radius"));
  return {r * 4, std::max(r * 2, float(get_theme_constant("track_height")))};
}

float HSlider::grabber_x() const {
  float r = float(get_theme_constant("grabber_radius"));
  // With a radius of 8, a width of 116 and a ratio of 0.25 the centre is at 8 + 0.25 * 100 = 33.
  return r + float(ratio()) * std::max(0.0f, size().x - 2 * r);
}

void HSlider::_set_from_x(float x) {
  float r = float(get_theme_constant("grabber_radius"));
  float usable = size().x - 2 * r;
  // The inverse of grabber_x: 33 gives (33 - 8) / 100 = 0.25. Without usable width the ratio is 0,
  // which avoids dividing by zero.
  set_ratio(usable > 0 ? std::clamp((x - r) / usable, 0.0f, 1.0f) : 0.0);
}

void HSlider::_pointer_cancelled() {
  if (!_dragging) return;
  // Cleared before the signal, so a release arriving later finds no drag and drag_ended is not
  // sent twice.
  _dragging = false;
  drag_ended.emit(_changed_in_drag);
}

void HSlider::gui_input(InputEvent& event) {
  if (!_editable) return;
  if (auto* b = event.as<engine::PointerButtonEvent>()) {
    if (b->button != engine::MouseButton::Left) return;
    event.accept();
    if (b->pressed) {
      _dragging = true;
      // Reset before _set_from_x, so the jump made by the press itself counts as a change.
      _changed_in_drag = false;
      drag_started.emit();
      _set_from_x(to_local(b->pos).x);
    } else if (_dragging) {
      _dragging = false;
      queue_redraw();
      drag_ended.emit(_changed_in_drag);
    }
    return;
  }
  if (auto* m = event.as<engine::PointerMotionEvent>(); m && _dragging) {
    _set_from_x(to_local(m->pos).x);
    event.accept();
  }
}

void HSlider::_draw(render::Canvas& canvas) {
  const float r = float(get_theme_constant("grabber_radius"));
  const float th = float(get_theme_constant("track_height"));
  const float cy = size().y * 0.5f;
  Rect2 track{r, std::floor(cy - th * 0.5f), std::max(0.0f, size().x - 2 * r), th};
  get_theme_stylebox("slider")->draw(canvas, track);
  float gx = grabber_x();
  const bool hot = _dragging || is_hovered();
  const char* area = hot && has_theme_stylebox("grabber_area_highlight") ? "grabber_area_highlight" : "grabber_area";
  // The filled part ends at the knob's centre, so it is empty at ratio 0.
  get_theme_stylebox(area)->draw(canvas, {track.position, {gx - r, th}});
  // A knob picture (theme icon "grabber" / "grabber_highlight") is drawn at its own size.
  render::TexturePtr knob = get_theme_icon(hot ? "grabber_highlight" : "grabber");
  if (!knob && hot) knob = get_theme_icon("grabber");
  if (knob) {
    const Vec2 ks = knob->size();
    canvas.draw_texture_rect(knob, {std::floor(gx - ks.x * 0.5f), std::floor(cy - ks.y * 0.5f), ks.x, ks.y}, false,
                             _editable ? Color::white() : Color{0.6f, 0.6f, 0.6f, 1});
    return;
  }
  Color g = get_theme_color(hot ? "grabber_highlight_color" : "grabber_color");
  if (!_editable) g = g * Color{0.6f, 0.6f, 0.6f, 1};
  canvas.draw_circle({gx, cy}, r, g, true, -1, true);
}

}  // namespace torlune::ui

/*
 * Scrolls one content control by placing it at a negative offset and clipping the rest. _wanted is
 * the requested offset and _offset the clamped one in use; _apply_offset() derives the second from
 * the first, places the content and emits scrolled. Wheel, bars and content drags end in
 * _scroll_to(). A drag may be claimed in _intercept_pointer() and then continue in gui_input(),
 * with _pressing, _drag_scrolling and _bar_drag carrying its state.
 */
#include "ui/scroll_container.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input_event.hpp"

namespace torlune::ui {

// Draws the bars above the content (a plain item, so layout and picking never see it).
class ScrollBarsItem : public render::CanvasItem {
 public:
  explicit ScrollBarsItem(ScrollContainer* owner) : CanvasItem("ScrollBars"), _owner(owner) { set_z_index(1); }

 protected:
  void _draw(render::Canvas& canvas) override { _owner->_draw_bars(canvas); }

 private:
  // Not owned: the container creates this item as its own child.
  ScrollContainer* _owner;
};

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
  set_clip_contents(true);
  _bars = make_child<ScrollBarsItem>(this);
}

void ScrollContainer::_draw_bars(render::Canvas& canvas) const {
  const bool hot = is_hovered();
  for (int axis = 0; axis < 2; ++axis) {
    const bool vertical = axis == 0;
    Rect2 bar = vertical ? v_bar_rect() : h_bar_rect();
    if (!bar.has_area()) continue;
    // A horizontal bar uses the "h_" boxes when it has them (art turned sideways).
    auto box_for = [&](std::string name) {
      if (!vertical && has_theme_stylebox("h_" + name)) return get_theme_stylebox("h_" + name);
      return get_theme_stylebox(name);
    };
    box_for("scroll")->draw(canvas, bar);
    // _bar_drag is 0 for none, 1 for the vertical and 2 for the horizontal bar. Dragging the
    // content shows every visible grabber as pressed.
    const bool held = _bar_drag == (vertical ? 1 : 2) || _drag_scrolling;
    const char* box = held ? "grabber_pressed" : (hot ? "grabber_highlight" : "grabber");
    box_for(box)->draw(canvas, vertical ? v_grabber_rect() : h_grabber_rect());
  }
}

Control* ScrollContainer::content() const {
  // The first visible Control child is the content; later ones are not scrolled. _bars is a child
  // as well, but it is no Control, so the cast passes over it.
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->is_visible()) return ctl;
  return nullptr;
}

void ScrollContainer::set_vertical_scroll_mode(ScrollMode m) {
  _vmode = m;
  update_minimum_size();
  queue_sort();
}

void ScrollContainer::set_horizontal_scroll_mode(ScrollMode m) {
  _hmode = m;
  update_minimum_size();
  queue_sort();
}

Vec2 ScrollContainer::_get_minimum_size() const {
  // Along a scrolling axis the content may be larger than the box; across it the box must hold it.
  Control* c = content();
  if (!c) return {};
  Vec2 m = c->get_combined_minimum_size();
  return {_hmode == ScrollMode::Disabled ? m.x : 0.0f, _vmode == ScrollMode::Disabled ? m.y : 0.0f};
}

Vec2 ScrollContainer::max_scroll() const {
  Control* c = content();
  if (!c) return {};
  Vec2 m = c->get_combined_minimum_size();
  // Content with a minimum height of 500 in a box of 200 can scroll by 300; content that fits
  // gives 0. The minimum size is used because the actual size may be stretched to the box.
  return {_hmode == ScrollMode::Disabled ? 0.0f : std::max(0.0f, m.x - size().x),
          _vmode == ScrollMode::Disabled ? 0.0f : std::max(0.0f, m.y - size().y)};
}

void ScrollContainer::_apply_offset() {
  Vec2 mx = max_scroll();
  // _wanted is left as it was, so an offset set before the content is large enough can still be
  // reached. With 400 wanted and a maximum of 300 the offset is 300; once the maximum grows to
  // 450, the next sort gives 400.
  Vec2 off{std::clamp(_wanted.x, 0.0f, mx.x), std::clamp(_wanted.y, 0.0f, mx.y)};
  bool changed = !(off == _offset);
  _offset = off;
  if (Control* c = content()) {
    Vec2 m = c->get_combined_minimum_size();
    // Content smaller than the box is stretched to fill it, and a disabled axis takes exactly the
    // box's size.
    Vec2 sz{_hmode == ScrollMode::Disabled ? size().x : std::max(m.x, size().x),
            _vmode == ScrollMode::Disabled ? size().y : std::max(m.y, size().y)};
    // Only the placement is rounded; _offset keeps its fraction, so small movements still add up.
    fit_child_in_rect(c, {(-_offset).round(), sz});
  }
  queue_redraw();
  if (_bars) _bars->queue_redraw();
  // Emitted last, so handlers find the content already in place.
  if (changed) scrolled.emit(_offset);
}

void ScrollContainer::_sort() { _apply_offset(); }

void ScrollContainer::_scroll_to(Vec2 wanted) {
  Vec2 mx = max_scroll();
  // Clamps the request itself, unlike set_v_scroll(). Turning the wheel past the end thus builds
  // up no excess that would have to be undone before scrolling back.
  _wanted = {std::clamp(wanted.x, 0.0f, mx.x), std::clamp(wanted.y, 0.0f, mx.y)};
  _apply_offset();
}

void ScrollContainer::set_v_scroll(float offset) {
  // Only the lower bound is applied to the request. A very large offset therefore holds the view
  // at the end as content grows, until _scroll_to() replaces it.
  _wanted.y = std::max(0.0f, offset);
  _apply_offset();
  if (is_inside_tree()) queue_sort();
}

void ScrollContainer::set_h_scroll(float offset) {
  _wanted.x = std::max(0.0f, offset);
  _apply_offset();
  if (is_inside_tree()) queue_sort();
}

void ScrollContainer::ensure_control_visible(Control* target) {
  Control* c = content();
  if (!c || !target || !c->is_ancestor_of(target)) return;
  // Measured in the content's own space, so the current scroll position does not enter into it.
  Rect2 r{c->to_local(target->global_position()), target->size()};
  Vec2 want = _offset;
  // Moves no further than needed: in a box of 200 at offset 0, a target from 250 to 290 gives 90.
  // A target that starts before the view is aligned by its start, even if it also runs past the
  // end.
  if (r.position.y < want.y) want.y = r.position.y;
  else if (r.end().y > want.y + size().y) want.y = r.end().y - size().y;
  if (r.position.x < want.x) want.x = r.position.x;
  else if (r.end().x > want.x + size().x) want.x = r.end().x - size().x;
  _scroll_to(want);
}

bool ScrollContainer::_shows_v() const {
  if (_vmode == ScrollMode::AlwaysShow) return true;
  // max_scroll() compares with the full box, so the bars lie over the content and showing one
  // cannot make the other necessary.
  return _vmode == ScrollMode::Auto && max_scroll().y > 0;
}

bool ScrollContainer::_shows_h() const {
  if (_hmode == ScrollMode::AlwaysShow) return true;
  return _hmode == ScrollMode::Auto && max_scroll().x > 0;
}

void ScrollContainer::set_v_bar_top_inset(float inset) {
  _v_bar_top = std::max(0.0f, inset);
  if (_bars) _bars->queue_redraw();
}

Rect2 ScrollContainer::v_bar_rect() const {
  if (!_shows_v()) return {};
  float t = float(get_theme_constant("scroll_thickness"));
  // The inset is capped at half the height, so a short container keeps some track.
  const float top = std::min(_v_bar_top, size().y * 0.5f);
  // Ends above the horizontal bar when both show, leaving the corner free.
  return {size().x - t, top, t, std::max(0.0f, size().y - top - (_shows_h() ? t : 0))};
}

Rect2 ScrollContainer::h_bar_rect() const {
  if (!_shows_h()) return {};
  float t = float(get_theme_constant("scroll_thickness"));
  return {0, size().y - t, size().x - (_shows_v() ? t : 0), t};
}

Rect2 ScrollContainer::_grabber(bool vertical) const {
  Rect2 bar = vertical ? v_bar_rect() : h_bar_rect();
  if (!bar.has_area()) return {};
  Control* c = content();
  const float page = vertical ? size().y : size().x;
  const float total = c ? std::max(page, vertical ? c->size().y : c->size().x) : page;
  const float track = vertical ? bar.size.y : bar.size.x;
  const float min_len = float(get_theme_constant("grabber_min_size"));
  // The grabber covers the visible share: a track and page of 200 with a total of 800 give 50.
  // Limiting the minimum length to the track keeps the clamp bounds in order on very short bars.
  float len = std::clamp(track * page / total, std::min(min_len, track), track);
  const float mx = vertical ? max_scroll().y : max_scroll().x;
  const float off = vertical ? _offset.y : _offset.x;
  // The offset maps onto the track left free by the grabber: track 200, length 50 and offset 300
  // of 600 give 75.
  float at = mx > 0 ? (track - len) * off / mx : 0;
  return vertical ? Rect2{bar.position.x, bar.position.y + at, bar.size.x, len}
                  : Rect2{bar.position.x + at, bar.position.y, len, bar.size.y};
}

Rect2 ScrollContainer::v_grabber_rect() const { return _grabber(true); }
Rect2 ScrollContainer::h_grabber_rect() const { return _grabber(false); }

void ScrollContainer::_draw(render::Canvas& canvas) {
  get_theme_stylebox("panel")->draw(canvas, get_item_rect());
}

bool ScrollContainer::_intercept_pointer(InputEvent& event) {
  if (auto* b = event.as<engine::PointerButtonEvent>()) {
    if (b->pressed && b->button == engine::MouseButton::Left) {
      // The press is only recorded, not claimed, so a child under the pointer can still act on it.
      _pressing = true;
      _press_pos = b->pos;
    }
    return false;
  }
  auto* m = event.as<engine::PointerMotionEvent>();
  if (!m || !_pressing || _drag_scrolling) return false;
  Vec2 d = m->pos - _press_pos;
  // An axis claims the drag only if it can scroll and the pointer has passed the dead zone along
  // it. A sideways drag over a list that only scrolls vertically is left alone.
  const bool v = _vmode != ScrollMode::Disabled && std::fabs(d.y) >= DRAG_DEAD_ZONE && max_scroll().y > 0;
  const bool h = _hmode != ScrollMode::Disabled && std::fabs(d.x) >= DRAG_DEAD_ZONE && max_scroll().x > 0;
  if (!v && !h) return false;
  _drag_scrolling = true;
  // Starting from here rather than from the press point keeps the content from jumping by the dead
  // zone.
  _drag_from = m->pos;
  _offset_at_drag = _offset;
  scroll_started.emit();
  return true;
}

void ScrollContainer::_pointer_cancelled() {
  _pressing = false;
  _drag_scrolling = false;
  _bar_drag = 0;
}

void ScrollContainer::gui_input(InputEvent& event) {
  if (auto* w = event.as<engine::PointerWheelEvent>()) {
    Vec2 want = _wanted;
    // Vertical movement comes first. With the vertical mode disabled, an ordinary wheel scrolls
    // sideways instead.
    if (_vmode != ScrollMode::Disabled && w->delta.y != 0) want.y -= w->delta.y * WHEEL_STEP;
    else if (_hmode != ScrollMode::Disabled) want.x -= (w->delta.x != 0 ? -w->delta.x : w->delta.y) * WHEEL_STEP;
    Vec2 before = _offset;
    _scroll_to(want);
    // At the end of the range nothing moves and the event stays unaccepted, so another handler may
    // use it.
    if (!(before == _offset)) event.accept();
    return;
  }
  if (auto* b = event.as<engine::PointerButtonEvent>()) {
    if (b->button != engine::MouseButton::Left) return;
    Vec2 local = to_local(b->pos);
    if (b->pressed) {
      _pressing = true;
      _press_pos = b->pos;
      _offset_at_drag = _offset;
      _drag_from = b->pos;
      if (v_bar_rect().has_point(local)) _bar_drag = 1;
      else if (h_bar_rect().has_point(local)) _bar_drag = 2;
      if (_bar_drag) {
        // A press on the track off the grabber jumps a page towards it.
        Rect2 g = _bar_drag == 1 ? v_grabber_rect() : h_grabber_rect();
        if (!g.has_point(local)) {
          Vec2 want = _wanted;
          if (_bar_drag == 1) want.y += (local.y < g.position.y ? -1.0f : 1.0f) * size().y;
          else want.x += (local.x < g.position.x ? -1.0f : 1.0f) * size().x;
          _scroll_to(want);
          // Retaken after the jump, so that a drag continuing from this press starts at the new
          // position.
          _offset_at_drag = _offset;
        }
      }
      event.accept();
    } else {
      // Pairs with scroll_started; a press that never became a drag ends silently.
      if (_drag_scrolling) scroll_ended.emit();
      _pressing = false;
      _drag_scrolling = false;
      _bar_drag = 0;
      event.accept();
    }
    return;
  }
  if (auto* m = event.as<engine::PointerMotionEvent>()) {
    if (!_pressing) return;
    if (_bar_drag) {
      // The grabber follows the pointer: track pixels map to content pixels.
      const bool vertical = _bar_drag == 1;
      Rect2 bar = vertical ? v_bar_rect() : h_bar_rect();
      Rect2 g = vertical ? v_grabber_rect() : h_grabber_rect();
      float free = vertical ? bar.size.y - g.size.y : bar.size.x - g.size.x;
      float mx = vertical ? max_scroll().y : max_scroll().x;
      float moved = vertical ? m->pos.y - _drag_from.y : m->pos.x - _drag_from.x;
      // With 600 to scroll and 150 of free track, one pixel of pointer movement scrolls 4. A
      // grabber that fills its track gives 0 instead of a division by zero.
      float k = free > 0 ? mx / free : 0;
      // Computed from the start of the drag, not from the last event, so a pointer that overshoots
      // the end and returns lines up with the grabber again.
      Vec2 want = _offset_at_drag;
      if (vertical) want.y += moved * k;
      else want.x += moved * k;
      _scroll_to(want);
      event.accept();
      return;
    }
    if (!_drag_scrolling) {
      Vec2 d = m->pos - _press_pos;
      // Reached when the press came to the container itself; the dead zone keeps a slightly shaky
      // click from starting a scroll.
      if (std::max(std::fabs(d.x), std::fabs(d.y)) < DRAG_DEAD_ZONE) return;
      _drag_scrolling = true;
      _drag_from = m->pos;
      _offset_at_drag = _offset;
      scroll_started.emit();
    }
    // The content follows the pointer: moving it up by 30 raises the offset by 30.
    Vec2 want = _offset_at_drag - (m->pos - _drag_from);
    if (_vmode == ScrollMode::Disabled) want.y = 0;
    if (_hmode == ScrollMode::Disabled) want.x = 0;
    _scroll_to(want);
    event.accept();
  }
}

}  // namespace torlune::ui

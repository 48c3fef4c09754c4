#pragma once
// ScrollContainer: shows a part of its content child (the first control child), which is laid
// out at its minimum size or the container's size, whichever is larger, and moved by the scroll
// offset. Clips its content. Scroll bars are drawn over the content's edge from the "ScrollBar"
// theme items (scroll, grabber, grabber_highlight, grabber_pressed boxes; scroll_thickness and
// grabber_min_size constants) and can be dragged. The horizontal bar prefers boxes named with an
// "h_" prefix ("h_scroll", "h_grabber", ...) where the theme or an override has them.
// Scrolling: the wheel (WHEEL_STEP per notch), dragging the content with the mouse or a finger
// once it moved DRAG_DEAD_ZONE from the press (the control that got the press hears
// _pointer_cancelled, so a button in a list does not fire), and set_v_scroll / set_h_scroll.
// The offset asked for is kept even while the content is being rebuilt (shorter for a moment)
// and applies again once the content is tall enough; reading answers the offset in effect.
// Focus does not move the view (follow-focus is off) unless set_follow_focus(true).
#include "ui/container.hpp"

namespace torlune::ui {

enum class ScrollMode : std::uint8_t { Disabled, Auto, AlwaysShow, NeverShow };

class ScrollContainer : public Container {
 public:
  static constexpr float WHEEL_STEP = 48.0f;
  static constexpr float DRAG_DEAD_ZONE = 12.0f;

  using Container::Container;
  explicit ScrollContainer(std::string name = {});
  std::string_view type_name() const override { return "ScrollContainer"; }
  std::vector<std::string_view> theme_types() const override { return {"ScrollContainer", "ScrollBar"}; }

  void set_vertical_scroll_mode(ScrollMode m);
  void set_horizontal_scroll_mode(ScrollMode m);
  ScrollMode vertical_scroll_mode() const { return _vmode; }
  ScrollMode horizontal_scroll_mode() const { return _hmode; }

  void set_v_scroll(float offset);
  void set_h_scroll(float offset);
  float v_scroll() const { return _offset.y; }
  float h_scroll() const { return _offset.x; }
  // Largest offsets with the current content.
  Vec2 max_scroll() const;
  void set_follow_focus(bool on) { _follow_focus = on; }
  bool follow_focus() const { return _follow_focus; }
  // Scrolls just enough to show a descendant.
  void ensure_control_visible(Control* c);

  Control* content() const;
  bool is_drag_scrolling() const { return _drag_scrolling; }
  // The vertical bar's track starts this far below the top edge (room for a window's close button
  // that reaches over the view's corner); 0 by default.
  void set_v_bar_top_inset(float inset);
  float v_bar_top_inset() const { return _v_bar_top; }
  // Bars in local units (empty when not shown): track and grabber.
  Rect2 v_bar_rect() const;
  Rect2 v_grabber_rect() const;
  Rect2 h_bar_rect() const;
  Rect2 h_grabber_rect() const;

  bool claims_point(Vec2 local) const override {
    return v_bar_rect().has_point(local) || h_bar_rect().has_point(local);
  }
  void gui_input(InputEvent& event) override;
  engine::Signal<> scroll_started;
  engine::Signal<> scroll_ended;
  engine::Signal<Vec2> scrolled;

 protected:
  Vec2 _get_minimum_size() const override;
  void _sort() override;
  void _draw(render::Canvas& canvas) override;
  bool _intercept_pointer(InputEvent& event) override;
  void _pointer_cancelled() override;

 private:
  bool _shows_v() const;
  bool _shows_h() const;
  void _apply_offset();
  void _scroll_to(Vec2 wanted);
  Rect2 _grabber(bool vertical) const;
  float _v_bar_top = 0;
  friend class ScrollBarsItem;
  void _draw_bars(render::Canvas& canvas) const;
  render::CanvasItem* _bars = nullptr;

  ScrollMode _vmode = ScrollMode::Auto;
  ScrollMode _hmode = ScrollMode::Disabled;
  Vec2 _offset;   // in effect
  Vec2 _wanted;   // asked for
  bool _follow_focus = false;
  // Pointer gesture.
  bool _pressing = false;
  bool _drag_scrolling = false;
  int _bar_drag = 0;  // 1 vertical grabber, 2 horizontal
  Vec2 _press_pos, _drag_from, _offset_at_drag;
};

}  // namespace torlune::ui

#pragma once
// HSlider: a horizontal track with a round grabber, 0..100 in steps of 1 unless changed. A press
// on the track jumps there and starts dragging; dragging moves the value with the pointer;
// drag_started and drag_ended(value_changed) frame the gesture (settings save on drag end).
// Theme: "slider" (track) and "grabber_area" (filled part) boxes, grabber_color,
// grabber_highlight_color, grabber_radius, track_height; optional "grabber_area_highlight" box
// (filled part under the pointer) and "grabber" / "grabber_highlight" icons (a knob picture).
#include "ui/range.hpp"

namespace torlune::ui {

class HSlider : public Range {
 public:
  explicit HSlider(std::string name = {});
  std::string_view type_name() const override { return "HSlider"; }
  std::vector<std::string_view> theme_types() const override { return {"HSlider"}; }

  void set_editable(bool on) { _editable = on; queue_redraw(); }
  bool is_editable() const { return _editable; }
  bool is_dragging() const { return _dragging; }
  // Local x of the grabber's centre for the current value.
  float grabber_x() const;

  void gui_input(InputEvent& event) override;
  engine::Signal<> drag_started;
  engine::Signal<bool> drag_ended;  // whether the value changed during the drag

 protected:
  Vec2 _get_minimum_size() const override;
  void _draw(render::Canvas& canvas) override;
  void _pointer_cancelled() override;

 private:
  void _set_from_x(float x);
  bool _editable = true;
  bool _dragging = false;
  bool _changed_in_drag = false;
};

}  // namespace torlune::ui

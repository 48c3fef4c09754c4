#pragma once
// TouchSlop: makes small buttons easy to hit with a finger. A short tap that lands near a button
// but on none is treated as a click at the centre of the nearest button, each button counting as
// at least MIN_TARGET x MIN_TARGET screen units. It sees every input event before the interface,
// eats the tap's release and feeds a move, press and release at the button's centre into the
// input stream. Active only on a device with a touch screen and a display; runs while paused.
#include "engine/input_router.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace torlune::ui {
class BaseButton;
}

namespace torlune::services {

class TouchSlop : public engine::Node {
 public:
  static constexpr float MIN_TARGET = 56.0f;
  static constexpr float MAX_TAP_MOVE = 14.0f;
  static constexpr double MAX_TAP_SECONDS = 0.6;

  // `active` defaults to what DeviceInfo says (a touch screen and a display).
  TouchSlop();
  explicit TouchSlop(bool active);
  std::string_view type_name() const override { return "TouchSlop"; }

  bool active() const { return _active; }
  void set_active(bool on) { _active = on; }
  // The button a tap at `point` (canvas units) goes to, or null: none in reach, or the point is
  // on a button already.
  ui::BaseButton* nearest_button(engine::Vec2 point) const;

 protected:
  void _enter_tree() override;
  void _exit_tree() override;

 private:
  void _on_input(engine::InputEvent& e);
  void _click(ui::BaseButton* button);

  engine::InputRouter::HandlerId _handler = 0;
  bool _active = false;
  bool _following = false;
  engine::Vec2 _press_pos;
  double _press_time = 0;
  bool _sending = false;
};

}  // namespace torlune::services

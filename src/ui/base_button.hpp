#pragma once
// BaseButton: the press logic every button shares. A left press inside starts holding
// (button_down); the release fires the action (pressed, and toggled in toggle mode) only when it
// is inside the button (button_up either way). A disabled button eats the pointer and does
// nothing. A drag that starts from the button, or a scroll area taking the gesture over, drops
// the hold without firing.
#include <functional>
#include "ui/button_group.hpp"
#include "ui/control.hpp"

namespace torlune::ui {

enum class DrawMode : std::uint8_t { Normal, Hover, Pressed, HoverPressed, Disabled };

class BaseButton : public Control {
 public:
  explicit BaseButton(std::string name = {});
  ~BaseButton() override;
  std::string_view type_name() const override { return "BaseButton"; }

  void set_disabled(bool disabled);
  bool is_disabled() const { return _disabled; }
  void set_toggle_mode(bool on) { _toggle = on; }
  bool is_toggle_mode() const { return _toggle; }
  // The toggled state (toggle mode); emits toggled when it changes (unless `emit` is false).
  void set_pressed(bool pressed, bool emit = true);
  bool is_pressed() const { return _pressed; }
  void set_button_group(ButtonGroupPtr group);
  const ButtonGroupPtr& button_group() const { return _group; }
  // Whether the pointer is held down on the button right now.
  bool is_holding() const { return _holding; }
  DrawMode draw_mode() const;

  // Heard on every press of every button of any kind, before `pressed` (the click sound).
  static inline std::function<void(BaseButton&)> on_any_press;

  engine::Signal<> pressed;
  engine::Signal<bool> toggled;
  engine::Signal<> button_down;
  engine::Signal<> button_up;

  void gui_input(InputEvent& event) override;
  void drag_started() override { _pointer_cancelled(); }

 protected:
  void _pointer_cancelled() override;
  virtual void _on_state_changed() { queue_redraw(); }

 private:
  void _activate();
  ButtonGroupPtr _group;
  bool _disabled = false;
  bool _toggle = false;
  bool _pressed = false;
  bool _holding = false;
};

}  // namespace torlune::ui

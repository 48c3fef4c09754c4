/*
 * Turns pointer events into a hold, and a hold released inside the button into an action.
 * gui_input starts and ends the hold, _activate runs the action, and set_pressed changes the
 * toggled state and has the group release its other members. State is changed before signals go
 * out, so a handler sees the new values.
 */
#include "ui/base_button.hpp"

#include "engine/input_event.hpp"

namespace torlune::ui {

BaseButton::BaseButton(std::string name) : Control(std::move(name)) {
  set_focus_mode(FocusMode::Click);
  mouse_entered.connect(this, [this] { _on_state_changed(); });
  mouse_exited.connect(this, [this] { _on_state_changed(); });
}

BaseButton::~BaseButton() {
  if (_group) _group->_remove(this);
}

void BaseButton::set_disabled(bool disabled) {
  if (_disabled == disabled) return;
  _disabled = disabled;
  // Dropping the hold here means the later release fires nothing, even if the button is enabled
  // again by then.
  if (disabled) _holding = false;
  _on_state_changed();
}

void BaseButton::set_pressed(bool pressed_on, bool emit) {
  if (!_toggle || _pressed == pressed_on) return;
  _pressed = pressed_on;
  _on_state_changed();
  // The group releases the other members first, so their toggled(false) comes before this button's
  // toggled(true). `emit` silences only this button, not the ones released.
  if (pressed_on && _group) _group->_went_down(this);
  if (emit) toggled.emit(pressed_on);
}

void BaseButton::set_button_group(ButtonGroupPtr group) {
  if (_group) _group->_remove(this);
  _group = std::move(group);
  if (_group) {
    // Membership needs toggle mode, as set_pressed ignores other buttons. Leaving a group does not
    // turn it off again.
    _toggle = true;
    _group->_add(this);
  }
}

DrawMode BaseButton::draw_mode() const {
  if (_disabled) return DrawMode::Disabled;
  const bool hover = is_hovered();
  if (_holding && hover) return DrawMode::Pressed;
  if (_pressed) return hover ? DrawMode::HoverPressed : DrawMode::Pressed;
  return hover ? DrawMode::Hover : DrawMode::Normal;
}

void BaseButton::_activate() {
  if (on_any_press) on_any_press(*this);
  if (_toggle) {
    // The group's pressed member can't be clicked off: `pressed` still fires, but the state stays
    // and `toggled` is silent.
    if (_pressed && _group && !_group->allow_unpress()) {
      pressed.emit();
      return;
    }
    set_pressed(!_pressed);
  }
  pressed.emit();
}

void BaseButton::_pointer_cancelled() {
  if (!_holding) return;
  _holding = false;
  button_up.emit();
  _on_state_changed();
}

void BaseButton::gui_input(InputEvent& event) {
  auto* b = event.as<engine::PointerButtonEvent>();
  if (!b) {
    // The look depends on whether the held pointer is over the button, so motion during a hold
    // repaints.
    if (event.as<engine::PointerMotionEvent>() && _holding) _on_state_changed();
    return;
  }
  if (b->button != engine::MouseButton::Left) return;
  event.accept();
  if (_disabled) return;
  if (b->pressed) {
    if (_holding) return;
    _holding = true;
    _on_state_changed();
    button_down.emit();
    return;
  }
  if (!_holding) return;
  _holding = false;
  _on_state_changed();
  button_up.emit();
  // Visibility is tested after button_up because a handler of that signal may have hidden the
  // button.
  if (has_point(to_local(b->pos)) && is_visible_in_tree()) _activate();
}

}  // namespace torlune::ui

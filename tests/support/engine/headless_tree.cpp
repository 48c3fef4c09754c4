/*
 * Drives a scene tree without a window by stepping its time and feeding it made-up input. The
 * input helpers build one event each and send it through inject(), which dispatches it and then
 * runs a zero-length frame. Mouse helpers share the last pointer position and the held-button
 * mask, so their order shapes later events; touch and key helpers leave both alone.
 */
#include "headless_tree.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/task.hpp"

namespace torlune::test {

using namespace torlune::engine;

namespace {
// A task that ends by an exception fails the test that ran it: the screen it served would wait
// for good. Every test program that uses the headless tree gets this.
const bool task_failures_fail = [] {
  // Installed during static initialisation, so the hook is in place before the tests run.
  set_task_failure_hook([](const std::string& what) { ADD_FAILURE() << what; });
  return true;
}();
}  // namespace

void HeadlessTree::advance_frames(double seconds, double dt) {
  if (dt <= 0) dt = FRAME;
  double left = seconds;
  // The tolerance absorbs rounding: 1.0 s in steps of 0.1 leaves about 1.4e-16 after ten steps,
  // which would otherwise cost an eleventh frame.
  while (left > 1e-12) {
    // The last step is cut to what remains: 0.25 s at 0.1 runs 0.1, 0.1, 0.05.
    double d = std::min(dt, left);
    tree.step(d);
    left -= d;
  }
}

bool HeadlessTree::inject(InputEvent& event) {
  bool handled = tree.dispatch_input(event);
  // Lets work queued by the event run without moving the clock.
  tree.step(0);
  return handled;
}

bool HeadlessTree::_button(Vec2 at, MouseButton button, bool pressed) {
  _pointer = at;
  // Updated before the event is built, so a press carries its own button in the mask and a release
  // does not.
  if (pressed) _buttons |= button_bit(button);
  else _buttons &= ~button_bit(button);
  PointerButtonEvent e;
  e.pos = at;
  e.button = button;
  e.pressed = pressed;
  e.button_mask = _buttons;
  return inject(e);
}

bool HeadlessTree::press(Vec2 at, MouseButton button) { return _button(at, button, true); }
bool HeadlessTree::release(Vec2 at, MouseButton button) { return _button(at, button, false); }

bool HeadlessTree::click(Vec2 at, MouseButton button) {
  bool a = press(at, button);
  bool b = release(at, button);
  // Both halves are sent before the results are combined, so a handled press still gets its
  // release.
  return a || b;
}

bool HeadlessTree::move_to(Vec2 at) {
  PointerMotionEvent e;
  e.pos = at;
  // Must be taken before _pointer moves: from (10, 10) to (30, 15) it is (20, 5).
  e.relative = at - _pointer;
  e.button_mask = _buttons;
  _pointer = at;
  return inject(e);
}

bool HeadlessTree::wheel(Vec2 at, Vec2 delta) {
  _pointer = at;
  PointerWheelEvent e;
  e.pos = at;
  e.delta = delta;
  return inject(e);
}

bool HeadlessTree::touch(int finger, Vec2 at, bool pressed) {
  TouchEvent e;
  e.index = finger;
  e.pos = at;
  e.pressed = pressed;
  return inject(e);
}

bool HeadlessTree::drag(int finger, Vec2 at) {
  TouchDragEvent e;
  e.index = finger;
  e.pos = at;
  return inject(e);
}

bool HeadlessTree::key(Keycode code, std::uint16_t modifiers, bool pressed, bool echo) {
  KeyEvent e;
  e.keycode = code;
  e.physical = code;
  e.pressed = pressed;
  e.echo = echo;
  e.modifiers = modifiers;
  return inject(e);
}

bool HeadlessTree::tap_key(Keycode code, std::uint16_t modifiers) {
  bool a = key(code, modifiers, true);
  bool b = key(code, modifiers, false);
  return a || b;
}

bool HeadlessTree::type_text(std::string utf8) {
  TextInputEvent e;
  e.text = std::move(utf8);
  return inject(e);
}

bool HeadlessTree::compose(std::string utf8, int cursor) {
  TextEditingEvent e;
  e.text = std::move(utf8);
  e.cursor = cursor;
  return inject(e);
}

}  // namespace torlune::test

#pragma once
// A scene tree on the manual clock, with helpers to step frames, move time and inject input.
//
//   torlune::test::HeadlessTree h;
//   auto* screen = h.add<MyScreen>();
//   h.frame();                      // one frame of 1/60 s
//   h.advance(1.5);                 // one frame of 1.5 s: every timer/tween/task due runs in order
//   h.click({100, 40});             // press + release at a point, routed at once
//   h.run_until_idle();             // fast-forward until nothing waits
#include <memory>
#include <string>
#include <utility>

#include "engine/input_event.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::test {

class HeadlessTree {
 public:
  static constexpr double FRAME = 1.0 / 60.0;

  HeadlessTree() = default;

  engine::SceneTree tree;
  engine::Node& root() { return tree.root(); }

  template <class T, class... A>
  T* add(A&&... args) {
    return root().make_child<T>(std::forward<A>(args)...);
  }

  void frame(double dt = FRAME) { tree.step(dt); }
  void frames(int n, double dt = FRAME) {
    for (int i = 0; i < n; ++i) tree.step(dt);
  }
  // One frame of `seconds` (exact deadline order inside it).
  void advance(double seconds) { tree.advance(seconds); }
  // Frames of `dt` until `seconds` passed (the last one shorter), as a real loop would run.
  void advance_frames(double seconds, double dt = FRAME);
  bool run_until_idle(double max_seconds = 3600.0) { return tree.run_until_idle(max_seconds); }

  // --- input: each helper routes its events at once, then runs a zero-length frame ----------
  // Answers whether the (last) event was handled.
  bool inject(engine::InputEvent& event);
  bool press(engine::Vec2 at, engine::MouseButton button = engine::MouseButton::Left);
  bool release(engine::Vec2 at, engine::MouseButton button = engine::MouseButton::Left);
  bool click(engine::Vec2 at, engine::MouseButton button = engine::MouseButton::Left);
  bool move_to(engine::Vec2 at);
  bool wheel(engine::Vec2 at, engine::Vec2 delta);
  bool touch(int finger, engine::Vec2 at, bool pressed);
  bool drag(int finger, engine::Vec2 at);
  bool key(engine::Keycode code, std::uint16_t modifiers = engine::mods::NONE, bool pressed = true, bool echo = false);
  bool tap_key(engine::Keycode code, std::uint16_t modifiers = engine::mods::NONE);  // press + release
  bool type_text(std::string utf8);
  bool compose(std::string utf8, int cursor);

  engine::Vec2 pointer() const { return _pointer; }
  std::uint32_t buttons() const { return _buttons; }

 private:
  bool _button(engine::Vec2 at, engine::MouseButton button, bool pressed);
  engine::Vec2 _pointer;
  std::uint32_t _buttons = 0;
};

}  // namespace torlune::test

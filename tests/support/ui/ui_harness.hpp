#pragma once
// A headless tree on the manual clock with a full-screen Control to build interfaces in, and
// helpers to point at controls and to record what the tree draws.
//
//   torlune::test::UiHarness h;
//   auto* b = h.make<ui::Button>("OK");
//   b->set_rect({10, 10, 100, 40});
//   h.click(h.center(b));
#include <memory>

#include "headless_tree.hpp"
#include "render/recording_canvas.hpp"
#include "ui/control.hpp"

namespace torlune::test {

class UiHarness : public HeadlessTree {
 public:
  UiHarness();
  ~UiHarness();

  ui::Control* screen = nullptr;

  template <class T, class... A>
  T* make(A&&... args) {
    return screen->make_child<T>(std::forward<A>(args)...);
  }
  // Centre of a control in canvas units.
  static engine::Vec2 center(const ui::Control* c);
  // Runs one frame so queued layouts settle.
  void settle() { frame(); }
  // Press, move in `steps` and release: a drag with the left button.
  void drag_mouse(engine::Vec2 from, engine::Vec2 to, int steps = 4);
  // Everything the tree draws, into a recording canvas.
  std::unique_ptr<render::RecordingCanvas> record();
};

}  // namespace torlune::test

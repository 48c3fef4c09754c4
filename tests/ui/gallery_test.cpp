// The review gallery built headless in both languages: every control fits the canvas, nothing
// spills out of its parent, and it draws.
#include <gtest/gtest.h>

#include <functional>

#include "render/canvas_layer.hpp"
#include "ui/gallery.hpp"
#include "ui/label.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

TEST(Gallery, EveryControlFitsItsParentInEnglishAndThai) {
  for (bool thai : {false, true}) {
    test::UiHarness h;
    render::set_canvas_size(h.tree, {1280, 800});
    auto parts = test::build_gallery(h.root(), thai);
    h.frames(2);
    const Rect2 canvas{0, 0, 1280, 800};
    int checked = 0;
    // A std::function rather than a plain lambda, because the check calls itself for the children.
    // Half a unit of slack absorbs rounding.
    std::function<void(Control*)> check = [&](Control* c) {
      Rect2 r = c->global_rect();
      EXPECT_TRUE(canvas.grow(0.5f).intersects(r) && r.end().x <= 1280.5f && r.end().y <= 800.5f)
          << c->get_path() << (thai ? " th" : " en");
      // Only sideways spill is tested against the parent; hidden controls and children of a
      // clipping parent are exempt.
      if (auto* p = c->parent_control(); p && !p->is_clipping_contents() && c->is_visible()) {
        Rect2 pr = p->global_rect().grow(0.5f);
        EXPECT_TRUE(pr.position.x <= r.position.x && r.end().x <= pr.end().x) << c->get_path() << (thai ? " th" : " en");
      }
      ++checked;
      // The walk stops at clipping controls and at nodes that are not controls, so what lies below
      // them is neither checked nor counted.
      for (auto* n : c->get_children())
        if (auto* k = dynamic_cast<Control*>(n); k && !c->is_clipping_contents()) check(k);
    };
    check(parts.screen);
    // Guards against a walk that passes because it met almost nothing.
    EXPECT_GT(checked, 60);
    EXPECT_GT(h.record()->commands().size(), 200u);
  }
}

}  // namespace
}  // namespace torlune::ui

// The touch helper: which taps it turns into clicks of a nearby button, and which it leaves alone.
#include "services/touch_slop.hpp"

#include <gtest/gtest.h>

#include "ui/base_button.hpp"
#include "ui/color_rect.hpp"
#include "ui/gui.hpp"
#include "ui/ui_harness.hpp"

namespace {

using namespace torlune;
using engine::Vec2;
using services::TouchSlop;

struct TouchSlopTest : ::testing::Test {
  test::UiHarness h;
  TouchSlop* slop = h.add<TouchSlop>(true);

  // A plain button has no minimum size of its own, so any size can be tried.
  ui::BaseButton* button(Vec2 pos, Vec2 size, int* presses, ui::Control* parent = nullptr) {
    auto* b = (parent ? parent : h.screen)->make_child<ui::BaseButton>("B");
    b->set_rect({pos, size});
    b->pressed.connect(b, [presses] { ++*presses; });
    return b;
  }
  void tap(Vec2 at, Vec2 release_at, double hold = 0.05) {
    h.press(at);
    h.advance(hold);
    h.release(release_at);
    h.frame();
  }
  void tap(Vec2 at) { tap(at, at); }
};

TEST_F(TouchSlopTest, SmallButtonCountsAsFiftySixSquare) {
  // A 40 x 40 button grows by 8 on every side.
  struct Case {
    Vec2 at;
    int clicks;
    bool helped;
  } cases[] = {
      {{146, 120}, 1, true},   // 6 right of the edge
      {{94, 120}, 1, true},    // 6 left
      {{120, 94}, 1, true},    // 6 above
      {{120, 148}, 1, true},   // 8 below: on the grown edge
      {{150, 120}, 0, false},  // 10 right: out of reach
      {{120, 90}, 0, false},   // 10 above
      {{120, 120}, 1, false},  // on the button: the interface clicks, the helper does nothing
  };
  for (const auto& c : cases) {
    int presses = 0;
    auto* b = button({100, 100}, {40, 40}, &presses);
    h.settle();
    EXPECT_EQ(slop->nearest_button(c.at) == b, c.helped) << c.at.x << "," << c.at.y;
    tap(c.at);
    EXPECT_EQ(presses, c.clicks) << c.at.x << "," << c.at.y;
    h.screen->remove_child(b).reset();
  }
}

TEST_F(TouchSlopTest, WideButtonGrowsOnlyInHeight) {
  int presses = 0;
  auto* b = button({100, 100}, {60, 30}, &presses);
  h.settle();
  EXPECT_EQ(slop->nearest_button({130, 87}), b);       // 13 above
  EXPECT_EQ(slop->nearest_button({130, 143}), b);      // 13 below
  EXPECT_EQ(slop->nearest_button({130, 86}), nullptr);  // 14 above
  EXPECT_EQ(slop->nearest_button({161, 115}), nullptr); // 1 beside: no growth in width
}

TEST_F(TouchSlopTest, ScaledButtonGrowsByItsSizeOnScreen) {
  // 20 x 20 at scale 2 is 40 x 40 on screen: 8 screen units of reach, 4 of its own.
  int presses = 0;
  auto* b = button({100, 100}, {20, 20}, &presses);
  b->set_scale({2, 2});
  h.settle();
  EXPECT_EQ(slop->nearest_button({146, 120}), b);
  EXPECT_EQ(slop->nearest_button({150, 120}), nullptr);
  tap({146, 120});
  EXPECT_EQ(presses, 1);
}

TEST_F(TouchSlopTest, DragsAndLongPressesAreLeftAlone) {
  int presses = 0;
  button({100, 100}, {40, 40}, &presses);
  h.settle();
  tap({146, 120}, {146, 135});  // moved 15
  tap({146, 120}, {146, 120}, 0.7);
  EXPECT_EQ(presses, 0);
  tap({146, 120}, {146, 134}, 0.55);  // moved 14 within 0.6 s: still a tap
  EXPECT_EQ(presses, 1);
}

TEST_F(TouchSlopTest, NearerCentreWinsAndTiesGoToTreeOrder) {
  int left = 0, right = 0;
  button({100, 100}, {40, 40}, &left);   // centre (120, 120)
  button({150, 100}, {40, 40}, &right);  // centre (170, 120)
  h.settle();
  tap({147, 120});  // 27 from the left centre, 23 from the right one
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 1);
  tap({145, 120});  // 25 from both: the first in the tree
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
}

TEST_F(TouchSlopTest, UnreachableButtonsAreNeverClicked) {
  int presses = 0;
  auto* disabled = button({100, 100}, {40, 40}, &presses);
  disabled->set_disabled(true);
  auto* hidden = button({100, 200}, {40, 40}, &presses);
  hidden->hide();
  auto* ignoring = button({100, 300}, {40, 40}, &presses);
  ignoring->set_mouse_filter(ui::MouseFilter::Ignore);
  // Scrolled out: the centre lies outside the clipping parent, the tap inside it.
  auto* clip = h.make<ui::Control>("Clip");
  clip->set_rect({{300, 100}, {200, 200}});
  clip->set_clip_contents(true);
  clip->set_mouse_filter(ui::MouseFilter::Ignore);
  button({190, 80}, {40, 40}, &presses, clip);  // centre at x 510, outside the clip
  h.settle();
  for (Vec2 at : {Vec2{146, 120}, Vec2{146, 220}, Vec2{146, 320}, Vec2{486, 200}}) {
    EXPECT_EQ(slop->nearest_button(at), nullptr) << at.x << "," << at.y;
    tap(at);
  }
  EXPECT_EQ(presses, 0);
}

TEST_F(TouchSlopTest, ClicksEvenWhenThePressLandedOnAnotherControl) {
  // The tap lands on a full-screen backdrop that takes the pointer: its press is dropped, its
  // release never arrives, and the button gets the whole click.
  auto* backdrop = h.make<ui::ColorRect>(engine::Color::black(), "Backdrop");
  backdrop->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  int released_on_backdrop = 0;
  backdrop->gui_input_signal.connect(backdrop, [&](engine::InputEvent& e) {
    if (auto* b = e.as<engine::PointerButtonEvent>(); b && !b->pressed) ++released_on_backdrop;
  });
  int presses = 0;
  button({100, 100}, {40, 40}, &presses);
  h.settle();
  tap({146, 120});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(released_on_backdrop, 0);
  EXPECT_EQ(ui::Gui::of(h.tree).pressed_control(), nullptr);
}

TEST_F(TouchSlopTest, InactiveWithoutATouchScreen) {
  slop->set_active(false);
  int presses = 0;
  button({100, 100}, {40, 40}, &presses);
  h.settle();
  tap({146, 120});
  EXPECT_EQ(presses, 0);
}

}  // namespace

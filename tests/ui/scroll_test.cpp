// Scroll areas: wheel, drag scrolling past the dead zone (a list button under the finger does
// not fire), scroll bars, and an offset that survives rebuilding the content.
#include <gtest/gtest.h>

#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/gui.hpp"
#include "ui/scroll_container.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

using engine::Rect2;
using engine::Vec2;
using test::UiHarness;

struct List {
  ScrollContainer* scroll;
  VBoxContainer* column;
  std::vector<Button*> rows;
  int pressed = 0;
};

// A 300x200 area at (100, 100) over `n` rows of 50 px.
List make_list(UiHarness& h, int n) {
  List l;
  l.scroll = h.make<ScrollContainer>("Scroll");
  l.scroll->set_rect({100, 100, 300, 200});
  l.column = l.scroll->make_child<VBoxContainer>("Rows");
  l.column->set_separation(0);
  for (int i = 0; i < n; ++i) {
    auto* b = l.column->make_child<Button>("Row " + std::to_string(i));
    b->set_custom_minimum_size({0, 50});
    b->pressed.connect([&l] { ++l.pressed; });
    l.rows.push_back(b);
  }
  h.settle();
  return l;
}

TEST(Scroll, ContentIsLaidOutAtItsMinimumAndTheWheelMovesIt) {
  UiHarness h;
  List l = make_list(h, 10);
  EXPECT_EQ(l.column->size(), (Vec2{300, 500}));
  EXPECT_EQ(l.scroll->max_scroll(), (Vec2{0, 300}));
  h.wheel({200, 200}, {0, -1});  // towards the user: down the list
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), ScrollContainer::WHEEL_STEP);
  EXPECT_FLOAT_EQ(l.column->position().y, -ScrollContainer::WHEEL_STEP);
  for (int i = 0; i < 20; ++i) h.wheel({200, 200}, {0, -1});
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), 300) << "stops at the end";
  EXPECT_EQ(Gui::of(h.tree).control_at({200, 290}), l.rows[9]);
  h.wheel({200, 200}, {0, 30});
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), 0);
}

TEST(Scroll, DragPastTheDeadZoneScrollsAndCancelsTheRowButton) {
  UiHarness h;
  List l = make_list(h, 10);
  Button* row = l.rows[2];
  int up = 0;
  row->button_up.connect([&] { ++up; });
  // A small wobble inside the dead zone is still a click.
  h.press({200, 220});
  h.move_to({203, 214});
  h.release({203, 214});
  EXPECT_EQ(l.pressed, 1);
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), 0);

  // A real drag: the list follows the finger from where the drag began, the button never fires.
  h.press({200, 220});
  h.move_to({200, 200});  // 20 px: past the dead zone, scrolling starts here
  EXPECT_TRUE(l.scroll->is_drag_scrolling());
  EXPECT_FALSE(row->is_holding());
  h.move_to({200, 120});
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), 80);
  h.release({200, 120});
  EXPECT_EQ(l.pressed, 1);
  EXPECT_EQ(up, 2) << "the hold ended without the action";
  EXPECT_FALSE(l.scroll->is_drag_scrolling());
}

TEST(Scroll, NothingToScrollMeansDragsStayClicks) {
  UiHarness h;
  List l = make_list(h, 3);
  h.press({200, 120});
  h.move_to({200, 140});
  h.release({200, 140});
  EXPECT_EQ(l.pressed, 1);
  EXPECT_FALSE(l.scroll->v_bar_rect().has_area()) << "no bar when everything fits";
}

TEST(Scroll, BarGrabberHasAMinimumLengthAndCanBeDragged) {
  UiHarness h;
  List l = make_list(h, 200);  // 10000 px of content in 200: the grabber would be 4 px
  l.scroll->add_theme_constant_override("scroll_thickness", 10);
  l.scroll->add_theme_constant_override("grabber_min_size", 30);
  Rect2 bar = l.scroll->v_bar_rect();
  EXPECT_EQ(bar, (Rect2{290, 0, 10, 200}));
  Rect2 g = l.scroll->v_grabber_rect();
  EXPECT_FLOAT_EQ(g.size.y, 30);
  // Dragging the grabber by the whole free track reaches the end.
  Vec2 at = l.scroll->to_global(g.center());
  h.press(at);
  h.move_to(at + Vec2{0, 85});
  h.move_to(at + Vec2{0, 170});
  h.release(at + Vec2{0, 170});
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), l.scroll->max_scroll().y);
  EXPECT_EQ(l.pressed, 0);
}

TEST(Scroll, OffsetSurvivesRebuildingTheContent) {
  UiHarness h;
  List l = make_list(h, 10);
  l.scroll->set_v_scroll(150);
  h.settle();
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), 150);
  // A screen refresh frees every row and makes them again in the same frame.
  for (auto* r : l.rows) r->queue_free();
  h.frames(2);
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), 0) << "nothing to scroll for a moment";
  for (int i = 0; i < 10; ++i) l.column->make_child<Button>()->set_custom_minimum_size({0, 50});
  h.settle();
  EXPECT_FLOAT_EQ(l.scroll->v_scroll(), 150) << "the asked offset comes back with the content";
  // Setting it before the content exists works the same.
  UiHarness h2;
  auto* s = h2.make<ScrollContainer>();
  s->set_rect({0, 0, 100, 100});
  s->set_v_scroll(40);
  auto* big = s->make_child<Control>();
  big->set_custom_minimum_size({100, 400});
  h2.settle();
  EXPECT_FLOAT_EQ(s->v_scroll(), 40);
}

TEST(Scroll, HorizontalOnlyAreaScrollsSidewaysAndFollowFocusIsOff) {
  UiHarness h;
  auto* s = h.make<ScrollContainer>();
  s->set_rect({0, 0, 200, 60});
  s->set_vertical_scroll_mode(ScrollMode::Disabled);
  s->set_horizontal_scroll_mode(ScrollMode::Auto);
  auto* row = s->make_child<HBoxContainer>();
  row->set_separation(0);
  std::vector<Button*> cards;
  for (int i = 0; i < 8; ++i) {
    cards.push_back(row->make_child<Button>());
    cards.back()->set_custom_minimum_size({100, 40});
  }
  h.settle();
  EXPECT_EQ(row->size(), (Vec2{800, 60}));
  h.drag_mouse({150, 30}, {50, 35});  // steps of 25: scrolling starts at x 125
  EXPECT_FLOAT_EQ(s->h_scroll(), 75);
  cards[7]->grab_focus();
  h.settle();
  EXPECT_FLOAT_EQ(s->h_scroll(), 75) << "focus does not move the view";
  s->ensure_control_visible(cards[7]);
  EXPECT_FLOAT_EQ(s->h_scroll(), 600);
  s->set_follow_focus(true);
  cards[0]->grab_focus();
  EXPECT_FLOAT_EQ(s->h_scroll(), 0) << "with follow-focus on, focus brings the card into view";
}

}  // namespace
}  // namespace torlune::ui

// Pointer routing through a real tree: hover, press and release, mouse filters, layers and z,
// a shade over a window, toggle groups, focus, tooltips and the cursor.
#include <gtest/gtest.h>

#include "render/canvas_layer.hpp"
#include "ui/button.hpp"
#include "ui/check_box.hpp"
#include "ui/color_rect.hpp"
#include "ui/gui.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/panel.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

using engine::Vec2;
using test::UiHarness;

// Counts a button's signals; the connections end with the counter (it may go before the tree).
struct Counts {
  int pressed = 0, down = 0, up = 0, entered = 0, exited = 0;
  std::vector<bool> toggles;
  // Declared last and so destroyed first: the connections end while toggles still exists.
  std::vector<engine::ScopedConnection> links;
  // The lambdas capture this, so a Counts must not be moved or copied once it watches a button.
  void watch(BaseButton* b) {
    links.emplace_back(b->pressed.connect([this] { ++pressed; }));
    links.emplace_back(b->button_down.connect([this] { ++down; }));
    links.emplace_back(b->button_up.connect([this] { ++up; }));
    links.emplace_back(b->mouse_entered.connect([this] { ++entered; }));
    links.emplace_back(b->mouse_exited.connect([this] { ++exited; }));
    links.emplace_back(b->toggled.connect([this](bool on) { toggles.push_back(on); }));
  }
};

TEST(Pointer, HoverEntersAndLeavesOnceAndButtonFiresOnReleaseInside) {
  UiHarness h;
  auto* b = h.make<Button>("Start");
  b->set_rect({100, 100, 120, 40});
  Counts n;
  n.watch(b);
  h.settle();

  // Starting outside makes the next move a real crossing. The second move inside then has to leave
  // the count at 1.
  h.move_to({10, 10});
  EXPECT_EQ(n.entered, 0);
  h.move_to({150, 120});
  h.move_to({160, 125});
  EXPECT_EQ(n.entered, 1);
  EXPECT_TRUE(b->is_hovered());
  EXPECT_EQ(b->draw_mode(), DrawMode::Hover);

  // Pressing and releasing on the button gives one down, one up and one pressed, and pressed comes
  // with the release.
  h.press({160, 125});
  EXPECT_EQ(n.down, 1);
  EXPECT_EQ(b->draw_mode(), DrawMode::Pressed);
  EXPECT_EQ(n.pressed, 0) << "the action waits for the release";
  h.release({160, 125});
  EXPECT_EQ(n.up, 1);
  EXPECT_EQ(n.pressed, 1);

  // Press inside, leave, release outside: no action, but the hold ends.
  h.press({160, 125});
  // Leaving while the mouse is held changes the look back to Normal at once, although the hold
  // goes on until the release.
  h.move_to({400, 400});
  EXPECT_EQ(n.exited, 1);
  EXPECT_EQ(b->draw_mode(), DrawMode::Normal);
  // The button that took the press also gets the release, though the pointer is elsewhere. That
  // ends the hold and raises up to 2, while pressed stays at 1.
  h.release({400, 400});
  EXPECT_EQ(n.pressed, 1);
  EXPECT_EQ(n.up, 2);
  EXPECT_FALSE(b->is_holding());
}

// A disabled button still counts as hit and handles the event, so the click does not fall through
// to the unhandled stage, where a game world could react to it. Its own signals stay silent.
TEST(Pointer, DisabledButtonEatsTheClickAndDoesNothing) {
  UiHarness h;
  auto* b = h.make<Button>("Buy");
  b->set_rect({100, 100, 120, 40});
  b->set_disabled(true);
  Counts n;
  n.watch(b);
  bool unhandled_heard = false;
  h.tree.input().add_handler(engine::InputRouter::Stage::Unhandled, nullptr,
                             [&](engine::InputEvent& e) { unhandled_heard |= e.is_pointer(); });
  h.settle();
  // The click reports that it was handled even though no signal of the button fires.
  EXPECT_TRUE(h.click(UiHarness::center(b)));
  EXPECT_EQ(n.pressed, 0);
  EXPECT_EQ(n.down, 0);
  EXPECT_FALSE(unhandled_heard);
  EXPECT_EQ(b->draw_mode(), DrawMode::Disabled);
}

// Creation order matters here: the shade is a later sibling of the first button and so covers it,
// and OK comes after the shade and so lies above it.
TEST(Pointer, FullScreenShadeBlocksEverythingBeneathUntilHidden) {
  UiHarness h;
  auto* b = h.make<Button>("Behind");
  b->set_rect({100, 100, 120, 40});
  Counts n;
  n.watch(b);
  auto* shade = h.make<ColorRect>(Color{0, 0, 0, 0.6f}, "Shade");
  shade->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  auto* ok = h.make<Button>("OK");
  ok->set_rect({500, 300, 100, 40});
  Counts m;
  m.watch(ok);
  h.settle();

  EXPECT_TRUE(h.click(UiHarness::center(b))) << "the shade handles the click";
  EXPECT_EQ(n.pressed, 0);
  // Hover is blocked as well as the click, so a covered button does not light up.
  EXPECT_EQ(n.entered, 0);
  h.click(UiHarness::center(ok));
  EXPECT_EQ(m.pressed, 1) << "the window above the shade still works";

  // Hiding the shade is enough to free the button; the same click that was swallowed before now
  // arrives.
  shade->hide();
  h.click(UiHarness::center(b));
  EXPECT_EQ(n.pressed, 1);
}

TEST(Pointer, MouseFiltersDecideWhoHearsAndWhetherEventsRise) {
  struct Case {
    MouseFilter child;
    bool parent_hears;
    bool handled;
  };
  const Case cases[] = {
      {MouseFilter::Stop, false, true},    // the child keeps it
      {MouseFilter::Pass, true, true},     // it rises to the parent, who stops it
      {MouseFilter::Ignore, true, true},   // the child is not hit; the parent is
  };
  // A fresh tree for each filter keeps the counters and the hover state of one case out of the
  // next.
  for (const auto& c : cases) {
    UiHarness h;
    auto* parent = h.make<Panel>("Parent");
    parent->set_rect({50, 50, 300, 300});
    auto* child = parent->make_child<Control>("Child");
    // The child's rect is relative to the parent, so it covers 60 to 160 on the canvas and the
    // press at 70, 70 falls on both controls.
    child->set_rect({10, 10, 100, 100});
    child->set_mouse_filter(c.child);
    int parent_heard = 0, child_heard = 0;
    parent->gui_input_signal.connect([&](engine::InputEvent&) { ++parent_heard; });
    child->gui_input_signal.connect([&](engine::InputEvent&) { ++child_heard; });
    h.settle();
    bool handled = h.press({70, 70});
    // The checks ask whether each control heard anything, not how many events it heard.
    EXPECT_EQ(parent_heard > 0, c.parent_hears) << int(c.child);
    EXPECT_EQ(child_heard > 0, c.child != MouseFilter::Ignore) << int(c.child);
    EXPECT_EQ(handled, c.handled) << int(c.child);
  }
}

// With Pass on the control and nothing above it that stops the event, the press counts as not
// handled and goes on to the unhandled stage.
TEST(Pointer, PassAllTheWayUpReachesUnhandledHandlers) {
  UiHarness h;
  auto* deco = h.make<Control>("Decoration");
  deco->set_rect({0, 0, 200, 200});
  deco->set_mouse_filter(MouseFilter::Pass);
  int unhandled = 0;
  h.tree.input().add_handler(engine::InputRouter::Stage::Unhandled, nullptr,
                             [&](engine::InputEvent& e) { unhandled += e.is_pointer(); });
  h.settle();
  // One press alone, without a release, so exactly one pointer event is expected.
  EXPECT_FALSE(h.press({20, 20}));
  EXPECT_EQ(unhandled, 1);
}

TEST(Pointer, LayerThenZThenLaterSiblingWins) {
  UiHarness h;
  // Three overlapping buttons: a later sibling, one with a higher z, one on a higher layer.
  auto* a = h.make<Button>("A");
  auto* b = h.make<Button>("B");
  a->set_rect({100, 100, 200, 100});
  b->set_rect({100, 100, 200, 100});
  h.settle();
  EXPECT_EQ(Gui::of(h.tree).control_at({150, 150}), b) << "later in tree order is on top";
  // The new z counts at once, with no frame run before the next query.
  a->set_z_index(5);
  EXPECT_EQ(Gui::of(h.tree).control_at({150, 150}), a) << "higher z beats tree order";
  auto* layer = h.root().make_child<render::CanvasLayer>(10, "Popups");
  auto* c = layer->make_child<Button>("C");
  // It covers the same area as the other two, so the layer alone decides the next check.
  c->set_rect({100, 100, 200, 100});
  h.settle();
  EXPECT_EQ(Gui::of(h.tree).control_at({150, 150}), c) << "a higher layer beats any z";
  // Outside the top one only the others are candidates.
  c->set_rect({250, 100, 50, 100});
  // The popup now spans x 250 to 300, so it is no candidate at 150. Between the other two the z of
  // 5 still decides.
  EXPECT_EQ(Gui::of(h.tree).control_at({150, 150}), a);
}

TEST(Pointer, ClippingParentHidesChildrenOutsideItsRect) {
  UiHarness h;
  auto* clip = h.make<Control>("Clip");
  clip->set_rect({0, 0, 100, 100});
  clip->set_clip_contents(true);
  // Ignore takes the parent itself out of the hit test but not its children. Without it the parent
  // could be the answer and hide what the clip does.
  clip->set_mouse_filter(MouseFilter::Ignore);
  auto* b = clip->make_child<Button>("Half");
  b->set_rect({50, 50, 100, 100});
  h.settle();
  // The button spans 50 to 150 and the clip 0 to 100, so 75 lies in both while 125 lies in the
  // button alone.
  EXPECT_EQ(Gui::of(h.tree).control_at({75, 75}), b);
  EXPECT_EQ(Gui::of(h.tree).control_at({125, 125}), nullptr) << "the part cut off by the clip is not hit";
}

// The pivot is relative to the control, at 100 + 50 = 150 and 100 + 10 = 110 on the canvas. A
// quarter turn makes the button cover x 140 to 160 and y 60 to 160.
TEST(Pointer, RotatedAndScaledControlIsHitWhereItIsDrawn) {
  UiHarness h;
  auto* b = h.make<Button>("Spin");
  b->set_rect({100, 100, 100, 20});
  b->set_pivot_offset({50, 10});
  b->set_rotation(engine::PI / 2);  // now a vertical bar around (150, 110)
  h.settle();
  auto& gui = Gui::of(h.tree);
  EXPECT_EQ(gui.control_at({150, 150}), b);
  // This point lies in the rect before the turn, so a test against the plain rect would wrongly
  // find the button.
  EXPECT_EQ(gui.control_at({190, 110}), nullptr);
  // The rotation is undone first, so the scale is tested by itself. The point at x 60 lies outside
  // the unscaled button, which starts at 100.
  b->set_rotation(0);
  b->set_scale({2, 2});  // grows about the pivot: x from 50 to 250
  EXPECT_EQ(gui.control_at({60, 110}), b);
}

TEST(Pointer, ToggleGroupKeepsExactlyOneTabDown) {
  UiHarness h;
  auto group = ButtonGroup::make();
  std::vector<Button*> tabs;
  // Sized up front and not grown in the loop: a reallocation would move the counters away from the
  // addresses their connections hold.
  std::vector<Counts> counts(3);
  for (int i = 0; i < 3; ++i) {
    auto* t = h.make<Button>("Tab" + std::to_string(i));
    t->set_rect({float(10 + 110 * i), 10, 100, 40});
    t->set_button_group(group);
    counts[size_t(i)].watch(t);
    tabs.push_back(t);
  }
  // Pressed from code after the counters are connected, so this too shows up in the first tab's
  // toggles, as the leading true.
  tabs[0]->set_pressed(true);
  h.settle();
  EXPECT_EQ(group->pressed_button(), tabs[0]);

  h.click(UiHarness::center(tabs[2]));
  EXPECT_EQ(group->pressed_button(), tabs[2]);
  EXPECT_FALSE(tabs[0]->is_pressed());
  // The false comes from the group: pressing another tab lifts this one without a click on it.
  EXPECT_EQ(counts[0].toggles, (std::vector<bool>{true, false}));
  EXPECT_EQ(counts[2].toggles, (std::vector<bool>{true}));
  EXPECT_EQ(counts[2].pressed, 1);

  // Pressing the tab that is down keeps it down (and still reports the press).
  h.click(UiHarness::center(tabs[2]));
  EXPECT_TRUE(tabs[2]->is_pressed());
  // No second toggled, since the state did not change. pressed counts clicks and so rises to 2.
  EXPECT_EQ(counts[2].toggles.size(), 1u);
  EXPECT_EQ(counts[2].pressed, 2);
  EXPECT_EQ(tabs[2]->draw_mode(), DrawMode::HoverPressed);

  group->set_allow_unpress(true);
  // With unpressing allowed, the same click that was held back before lifts the tab and leaves the
  // group with none down.
  h.click(UiHarness::center(tabs[2]));
  EXPECT_EQ(group->pressed_button(), nullptr);
}

// One click turns the box on; two clicks bring the switch back to off.
TEST(Pointer, CheckBoxAndSwitchToggleOnClick) {
  UiHarness h;
  auto* box = h.make<CheckBox>("Sound");
  box->set_rect({10, 10, 200, 30});
  auto* sw = h.make<CheckButton>("Music");
  sw->set_rect({10, 60, 200, 30});
  h.settle();
  h.click(UiHarness::center(box));
  h.click(UiHarness::center(sw));
  h.click(UiHarness::center(sw));
  EXPECT_TRUE(box->is_pressed());
  EXPECT_FALSE(sw->is_pressed());
}

TEST(Pointer, ClickFocusesFieldAndClickElsewhereReleasesIt) {
  UiHarness h;
  auto* field = h.make<LineEdit>("Name");
  field->set_rect({10, 10, 200, 36});
  auto* plain = h.make<Panel>("Backdrop");
  plain->set_rect({300, 300, 100, 100});
  auto* no_focus = h.make<Button>("Tab");
  no_focus->set_rect({10, 100, 100, 40});
  // The button can be clicked but takes no focus, so the field must lose it without another
  // control gaining it.
  no_focus->set_focus_mode(FocusMode::None);
  std::vector<std::pair<bool, Rect2>> ime;
  // Set before the first click, so the list holds each start and end of text input. The checks
  // look at the latest entry.
  Gui::of(h.tree).text_input_hook = [&](bool on, Rect2 r) { ime.emplace_back(on, r); };
  h.settle();

  h.click(UiHarness::center(field));
  EXPECT_TRUE(field->has_focus());
  ASSERT_FALSE(ime.empty());
  EXPECT_TRUE(ime.back().first) << "text input starts with the caret rectangle";
  // The rectangle is grown by a pixel so that a caret lying right on the field's edge still counts
  // as touching it.
  EXPECT_TRUE(field->global_rect().grow(1).intersects(ime.back().second));

  h.click(UiHarness::center(no_focus));
  EXPECT_FALSE(field->has_focus()) << "a click on something that takes no focus ends the editing";
  EXPECT_FALSE(ime.back().first);

  // Focus is given back from code so that the click on the empty canvas has something to take
  // away.
  field->grab_focus();
  h.click({700, 600});  // empty canvas
  EXPECT_FALSE(field->has_focus());
}

TEST(Pointer, TooltipShowsAfterTheDelayOnRealTimeAndGoesOnLeave) {
  UiHarness h;
  auto* b = h.make<Button>("Info");
  b->set_rect({100, 100, 100, 40});
  b->set_tooltip_text("Line one\nLine two");
  h.settle();
  auto& gui = Gui::of(h.tree);
  h.move_to({150, 120});
  // The waits are 0.8 and 0.4 of the delay. Neither is enough alone, so the tooltip appears just
  // if the time before the pause and the time during it add up, to 1.2.
  h.advance(Gui::TOOLTIP_DELAY * 0.8);
  EXPECT_EQ(gui.tooltip(), nullptr);
  h.tree.set_paused(true);  // tooltips run on real time
  h.advance(Gui::TOOLTIP_DELAY * 0.4);
  ASSERT_NE(gui.tooltip(), nullptr);
  // The pattern matches any name, so the search goes by type alone.
  auto* label = gui.tooltip()->find_child<Label>("*");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Line one\nLine two");
  EXPECT_EQ(label->get_line_count(), 2);
  EXPECT_GT(gui.tooltip()->global_rect().position.x, 150) << "placed beside the pointer";
  EXPECT_EQ(gui.control_at({165, 140}), b) << "the tooltip never takes the pointer";
  h.move_to({600, 600});
  // The tooltip is looked for again after one more frame, not straight after the move.
  h.frame();
  EXPECT_EQ(gui.tooltip(), nullptr);
}

// The hook is told of each change of shape: the hand over the button, the beam over the text
// field, the arrow on empty canvas. The move within no control at the end must restore the
// default.
TEST(Pointer, CursorFollowsTheHoveredControl) {
  UiHarness h;
  auto* b = h.make<Button>("Go");
  b->set_rect({100, 100, 100, 40});
  auto* field = h.make<LineEdit>("Field");
  field->set_rect({100, 200, 200, 36});
  std::vector<CursorShape> seen;
  Gui::of(h.tree).cursor_hook = [&](CursorShape c) { seen.push_back(c); };
  h.settle();
  h.move_to({150, 120});
  h.move_to({150, 210});
  h.move_to({5, 5});
  EXPECT_EQ(seen, (std::vector<CursorShape>{CursorShape::PointingHand, CursorShape::IBeam, CursorShape::Arrow}));
}

// The button is freed while it is both hovered and held, so the Gui has two references to drop.
TEST(Pointer, FreedHoveredControlLeavesNoDanglingState) {
  UiHarness h;
  auto* b = h.make<Button>("Temp");
  b->set_rect({100, 100, 100, 40});
  h.settle();
  h.press({150, 120});
  b->queue_free();
  // queue_free only marks the button; the frame carries the removal out.
  h.frame();
  auto& gui = Gui::of(h.tree);
  EXPECT_EQ(gui.hovered(), nullptr);
  EXPECT_EQ(gui.pressed_control(), nullptr);
  // Nothing is checked after these two. They are there to send a release and a move through the
  // Gui once the control they would have gone to is gone.
  h.release({150, 120});
  h.move_to({160, 130});
}

}  // namespace
}  // namespace torlune::ui

namespace torlune::ui {
namespace {

TEST(Pointer, HidingTheHoveredFocusedControlLeavesAndDropsFocus) {
  int exited = 0, focus_lost = 0, shown_changes = 0;  // outlive the tree: it says goodbye as it goes
  UiHarness h;
  auto* panel = h.make<Panel>("Window");
  panel->set_rect({50, 50, 400, 300});
  auto* field = panel->make_child<LineEdit>("Field");
  field->set_rect({10, 10, 200, 36});
  field->mouse_exited.connect([&] { ++exited; });
  field->focus_exited.connect([&] { ++focus_lost; });
  panel->visibility_changed.connect([&] { ++shown_changes; });
  h.settle();
  h.click(UiHarness::center(field));
  ASSERT_TRUE(field->has_focus());
  ASSERT_TRUE(field->is_hovered());
  // The panel is hidden, not the field, and the pointer does not move. The field still has to hear
  // that the mouse left and that the focus is gone, each once.
  panel->hide();  // the window closes under the pointer
  EXPECT_EQ(shown_changes, 1);
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(focus_lost, 1);
  h.type_text("x");
  EXPECT_EQ(field->text(), "") << "a hidden field hears no keys";
}

// A touch goes to the control at its position, in canvas coordinates. The pad hears the finger go
// down, drag and lift, in that order.
TEST(Pointer, TouchesReachTheControlBeneathTheFinger) {
  UiHarness h;
  auto* pad = h.make<Control>("Pad");
  pad->set_rect({0, 0, 300, 300});
  std::vector<engine::InputKind> kinds;
  pad->gui_input_signal.connect([&](engine::InputEvent& e) { kinds.push_back(e.kind()); });
  h.settle();
  h.touch(0, {100, 100}, true);
  h.drag(0, {120, 100});
  h.touch(0, {120, 100}, false);
  // The second finger lands beyond the pad's 300 pixels, so it adds no entry to the list.
  h.touch(1, {500, 500}, true);  // outside
  EXPECT_EQ(kinds, (std::vector<engine::InputKind>{engine::InputKind::Touch, engine::InputKind::TouchDrag,
                                                   engine::InputKind::Touch}));
}

// Listeners hear of changes, not of calls: the same rectangle set twice is reported once, and the
// empty one that follows is reported as a change of its own.
TEST(Pointer, KeyboardRectangleIsReportedToListeners) {
  UiHarness h;
  auto& gui = Gui::of(h.tree);
  std::vector<Rect2> seen;
  gui.keyboard_rect_changed.connect([&](Rect2 r) { seen.push_back(r); });
  gui.set_keyboard_rect({0, 400, 1152, 248});
  gui.set_keyboard_rect({0, 400, 1152, 248});
  gui.set_keyboard_rect({});
  EXPECT_EQ(seen, (std::vector<Rect2>{{0, 400, 1152, 248}, {}}));
}

}  // namespace
}  // namespace torlune::ui

// Option lists and popup menus chosen by pointer, and drag and drop accepted and refused.
#include <gtest/gtest.h>

#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/gui.hpp"
#include "ui/label.hpp"
#include "ui/option_button.hpp"
#include "ui/panel.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

using engine::Vec2;
using test::UiHarness;

// Each item has an index and an id. item_selected carries the index, while selected_id() returns
// the number passed to add_item(), so clicking the second item yields 1 from the signal and 20
// from the button.
TEST(Popup, OptionButtonOpensBelowAndSelectsTheClickedItem) {
  UiHarness h;
  auto* opt = h.make<OptionButton>("Language");
  opt->set_rect({100, 100, 200, 40});
  opt->add_item("English", 10);
  opt->add_item("ไทย", 20);
  opt->add_item("Klingon", 30);
  opt->set_item_disabled(2, true);
  opt->set_item_tooltip(1, "Thai");
  std::vector<int> selected;
  opt->item_selected.connect([&](int i) { selected.push_back(i); });
  h.settle();
  // The first item added is already selected without a call to select(), and the button shows its
  // text in place of a caption.
  EXPECT_EQ(opt->selected(), 0);
  EXPECT_EQ(opt->text(), "English");

  h.click(UiHarness::center(opt));
  PopupMenu* menu = opt->get_popup();
  ASSERT_NE(menu, nullptr);
  // An assert, not an expect, because the lines below need an open menu to measure and click.
  ASSERT_TRUE(menu->is_open());
  EXPECT_FLOAT_EQ(menu->global_rect().position.y, opt->global_rect().end().y) << "opens under the button";
  EXPECT_GE(menu->size().x, 200) << "at least as wide as the button";

  // The disabled item does nothing and the menu stays.
  h.click(menu->to_global(menu->item_rect(2).center()));
  EXPECT_TRUE(menu->is_open());
  EXPECT_TRUE(selected.empty());
  // item_rect() is in the menu's own coordinates, which get_tooltip() takes as they are. The
  // pointer helpers work in canvas coordinates, so those calls wrap the point in to_global().
  EXPECT_EQ(menu->get_tooltip(menu->item_rect(1).center()), "Thai");

  h.move_to(menu->to_global(menu->item_rect(1).center()));
  EXPECT_EQ(menu->hovered_index(), 1);
  h.click(menu->to_global(menu->item_rect(1).center()));
  EXPECT_FALSE(menu->is_open());
  EXPECT_EQ(selected, (std::vector<int>{1}));
  EXPECT_EQ(opt->selected_id(), 20);
  EXPECT_EQ(opt->text(), "ไทย");
  // The list still holds only the entry from the click above, so a handler on item_selected can
  // call select() without setting itself off again.
  opt->select(0);
  EXPECT_EQ(selected.size(), 1u) << "selecting by code is silent";
}

TEST(Popup, PressOutsideClosesTheMenuAndIsEaten) {
  UiHarness h;
  auto* behind = h.make<Button>("Behind");
  behind->set_rect({600, 400, 100, 40});
  int behind_pressed = 0;
  behind->pressed.connect([&] { ++behind_pressed; });
  auto* menu = Gui::of(h.tree).overlay().make_child<PopupMenu>("Context");
  menu->add_item("Profile", 1);
  menu->add_item("Block", 2);
  int hidden = 0;
  menu->popup_hide.connect([&] { ++hidden; });
  h.settle();
  // popup_at_pointer() takes no position; it uses where the pointer last was, so this move has to
  // come first.
  h.move_to({300, 200});
  menu->popup_at_pointer();
  EXPECT_EQ(menu->global_rect().position, (Vec2{300, 200}));
  // While the menu is open the hit test finds nothing over the button, although the button is
  // still there and visible.
  EXPECT_EQ(Gui::of(h.tree).control_at(UiHarness::center(behind)), nullptr) << "only the menu takes the pointer";
  h.click(UiHarness::center(behind));
  EXPECT_FALSE(menu->is_open());
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(behind_pressed, 0) << "the closing click does not reach the button";
  // The same click at the same point now counts, which shows that the open menu, not the button,
  // swallowed the first one.
  h.click(UiHarness::center(behind));
  EXPECT_EQ(behind_pressed, 1);
}

TEST(Popup, ReleaseOfTheOpeningClickNeverChoosesAndMenuStaysOnCanvas) {
  UiHarness h;
  auto* menu = Gui::of(h.tree).overlay().make_child<PopupMenu>("Context");
  menu->add_item("First", 7);
  std::vector<int> ids;
  menu->id_pressed.connect([&](int id) { ids.push_back(id); });
  h.settle();
  // The press is 12 units from the right edge and 8 from the bottom of the 1152x648 canvas, so a
  // menu opening down and right from here would run off it and has to be shifted back.
  h.press({1140, 640}, engine::MouseButton::Right);
  menu->popup_at_pointer();
  auto r = menu->global_rect();
  EXPECT_LE(r.end().x, 1152);
  EXPECT_LE(r.end().y, 648);
  // Shifting the menu can put an item right under the pointer. Neither the right button coming up
  // nor a left release without its own press may choose it; only the full click further down does.
  h.release(menu->to_global(menu->item_rect(0).center()), engine::MouseButton::Right);
  h.release(menu->to_global(menu->item_rect(0).center()));
  EXPECT_TRUE(ids.empty());
  h.click(menu->to_global(menu->item_rect(0).center()));
  EXPECT_EQ(ids, (std::vector<int>{7}));
}

// A hero card that offers itself for dragging, and slots that take only some heroes.
struct DragScene {
  UiHarness h;
  Panel* card;
  Panel* slot;
  Panel* locked;
  // Both slots write here, so a drop that wrongly reached the refusing slot would show up as well.
  std::vector<json> dropped;
  std::vector<bool> card_ended, slot_ended;

  DragScene() {
    card = h.make<Panel>("Card");
    card->set_rect({50, 50, 80, 100});
    // Called with the drag position to ask for the data. The preview is handed over by unique_ptr
    // before the data is returned. The lambda captures `this`, as the drop functions do, so a
    // DragScene must not be copied or moved once built.
    card->drag_data_fn = [this](Vec2) {
      auto preview = std::make_unique<ColorRect>(Color{1, 1, 1, 0.5f}, "Ghost");
      preview->set_size({80, 100});
      card->set_drag_preview(std::move(preview));
      return json{{"hero", "h_fire_mage"}, {"element", "fire"}};
    };
    slot = h.make<Panel>("Slot");
    slot->set_rect({400, 50, 80, 100});
    // value() with a default lets an object without the key be judged like the others, where at()
    // would throw.
    slot->can_drop_fn = [](Vec2, const json& d) { return d.value("element", "") == "fire"; };
    slot->drop_fn = [this](Vec2, const json& d) { dropped.push_back(d); };
    locked = h.make<Panel>("Locked");
    locked->set_rect({400, 300, 80, 100});
    locked->can_drop_fn = [](Vec2, const json&) { return false; };
    locked->drop_fn = [this](Vec2, const json& d) { dropped.push_back(d); };
    h.settle();
  }
};

// Stands apart from the drag, neither source nor target, and so shows that the start and end calls
// go to bystanders too.
class Watcher : public Control {
 public:
  std::vector<bool> ends;
  int starts = 0;
  void drag_started() override { ++starts; }
  void drag_ended(bool accepted) override { ends.push_back(accepted); }
};

TEST(DragDrop, AcceptedDropDeliversTheDataAndEveryoneHearsTheEnd) {
  DragScene s;
  auto* w = s.h.make<Watcher>();
  std::vector<bool> finished;
  auto& gui = Gui::of(s.h.tree);
  gui.drag_finished.connect([&](bool ok) { finished.push_back(ok); });

  s.h.press({90, 100});
  // Moves 5 units from the press at the card's centre, too little to start a drag. The next move
  // makes it 110.
  s.h.move_to({95, 100});
  EXPECT_FALSE(gui.is_dragging()) << "under the threshold it is still a press";
  s.h.move_to({200, 100});
  ASSERT_TRUE(gui.is_dragging());
  EXPECT_EQ(gui.drag_source(), s.card);
  // Has to be non-null because the preview's centre is read below.
  ASSERT_NE(gui.drag_preview(), nullptr);
  EXPECT_EQ(gui.cursor(), CursorShape::Drag);
  s.h.move_to({440, 100});
  EXPECT_EQ(UiHarness::center(gui.drag_preview()), (Vec2{440, 100})) << "the preview follows the pointer";
  EXPECT_EQ(gui.control_at({440, 100}), s.slot) << "the preview never hides the target";
  s.h.release({440, 100});

  ASSERT_EQ(s.dropped.size(), 1u);
  EXPECT_EQ(s.dropped[0]["hero"], "h_fire_mage");
  EXPECT_FALSE(gui.is_dragging());
  // The result outlives the drag itself, so it can still be read once is_dragging() is false.
  EXPECT_TRUE(gui.last_drag_accepted());
  EXPECT_EQ(w->starts, 1);
  EXPECT_EQ(w->ends, (std::vector<bool>{true}));
  EXPECT_EQ(finished, (std::vector<bool>{true}));
  // The preview may outlast the release, but is gone after one more frame.
  s.h.frame();
  EXPECT_EQ(gui.drag_preview(), nullptr);
}

TEST(DragDrop, RefusedOrMissedDropsDeliverNothing) {
  struct Case {
    const char* what;
    Vec2 to;
  };
  // The first point is the centre of the refusing slot (400 + 40, 300 + 50); the second lies over
  // no control of the scene.
  const Case cases[] = {{"a slot that refuses", {440, 350}}, {"empty canvas", {800, 500}}};
  for (const auto& c : cases) {
    // A fresh scene for each case, so drops and end calls from one cannot count in the next.
    DragScene s;
    auto* w = s.h.make<Watcher>();
    s.h.drag_mouse({90, 100}, c.to, 6);
    EXPECT_TRUE(s.dropped.empty()) << c.what;
    EXPECT_FALSE(Gui::of(s.h.tree).last_drag_accepted()) << c.what;
    // An unsuccessful drag still reports its end, once and with false, so a control can undo what
    // it did in drag_started().
    EXPECT_EQ(w->ends, (std::vector<bool>{false})) << c.what;
  }
}

TEST(DragDrop, ControlsWithoutDragDataStayPressesAndAButtonUnderADragDoesNotFire) {
  DragScene s;
  auto* b = s.h.make<Button>("Hold");
  b->set_rect({50, 300, 100, 40});
  int pressed = 0;
  b->pressed.connect([&] { ++pressed; });
  // Both ends lie inside the button, which spans x 50 to 150 and y 300 to 340. The 80 units of
  // travel would be enough for a drag if the button had data to offer.
  s.h.drag_mouse({60, 320}, {140, 320});
  EXPECT_FALSE(Gui::of(s.h.tree).is_dragging());
  EXPECT_EQ(pressed, 1) << "a button without drag data still fires on release inside";
  // A drag from a card that ends on the button: the button never fires.
  s.h.drag_mouse({90, 100}, {100, 320});
  // Still the one press from the first half: the release at (100, 320) is the button's centre, but
  // the press was on the card.
  EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace torlune::ui

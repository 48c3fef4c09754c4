// The team widgets: the drop rule, the field's hit test and animation clock, the roster grid and
// the end of a drag that no control took.
#include <gtest/gtest.h>

#include "adventure_fixture.hpp"
#include "ui/gui.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace {

using namespace torlune;
using data::TeamAssignment;
using screens::FormationView;
using screens::RosterGrid;
using screens::TeamWidgets;

// Exercises the team widgets at two levels: static rules of TeamWidgets are called with plain
// values, while FormationView and RosterGrid live in the fixture's tree h and get real pointer
// input and frames. A team is a map from copy id, such as "aiden#1", to slot number. The field
// holds only a pointer to the test's own map, so a change to that map needs no call to the view,
// and the map has to stay alive while the view runs frames. Results come back through signals,
// which the tests record in local variables, and through the edited map.
struct TeamWidgetsTest : test::AdventureTest {};

// Melee: aiden, vesper, orrin, varek. Ranged: lumi, raina.
TEST_F(TeamWidgetsTest, DropHeroTable) {
  struct Row {
    const char* what;
    TeamAssignment before;
    std::string hero;
    // The slot under the drop. With limit, the most copies the team may hold, it decides the
    // outcome: the same three copies are a full team at limit 3 and have room at limit 4.
    int target;
    int limit;
    bool ok;
    TeamAssignment after;
  };
  const TeamAssignment three{{"aiden#1", 1}, {"vesper#1", 0}, {"orrin#1", 2}};
  // The occupant's new slot is not simply the lowest free number. With limit 4, varek takes slot 0
  // from vesper while 1 and 2 are held; slot 3 is free, yet vesper is expected in 4. Two copies of
  // one hero never stand together, so aiden#2 removes aiden#1 in each row that drops it.
  const Row rows[] = {
      {"replace in a full team", three, "varek#1", 0, 3, true, {{"aiden#1", 1}, {"orrin#1", 2}, {"varek#1", 0}}},
      {"replace with room: the occupant moves to its first free slot", three, "varek#1", 0, 4, true,
       {{"aiden#1", 1}, {"orrin#1", 2}, {"varek#1", 0}, {"vesper#1", 4}}},
      {"refuse a new copy on an empty slot of a full team", three, "varek#1", 4, 3, false, three},
      {"swap two placed copies", three, "aiden#1", 0, 3, true, {{"aiden#1", 0}, {"vesper#1", 1}, {"orrin#1", 2}}},
      {"move a placed copy to an empty slot", three, "aiden#1", 4, 3, true,
       {{"aiden#1", 4}, {"vesper#1", 0}, {"orrin#1", 2}}},
      {"own slot changes nothing", three, "aiden#1", 1, 3, true, three},
      {"another copy of a placed hero takes the occupant's slot", {{"aiden#1", 1}, {"vesper#1", 0}}, "aiden#2", 0, 3, true,
       {{"aiden#2", 0}, {"vesper#1", 1}}},
      {"another copy dropped where its twin stood", {{"aiden#1", 1}, {"vesper#1", 0}}, "aiden#2", 1, 3, true,
       {{"aiden#2", 1}, {"vesper#1", 0}}},
      {"a full team takes a twin copy on an empty slot", three, "aiden#2", 4, 3, true,
       {{"aiden#2", 4}, {"vesper#1", 0}, {"orrin#1", 2}}},
      {"a ranged occupant comes back in the back row", {{"lumi#1", 1}}, "aiden#1", 1, 3, true,
       {{"aiden#1", 1}, {"lumi#1", 4}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // drop_hero edits its argument in place, so each row works on a copy. Comparing the whole map
    // afterwards also shows that a refused drop left the team as it was.
    TeamAssignment a = row.before;
    EXPECT_EQ(TeamWidgets::drop_hero(a, row.hero, row.target, row.limit), row.ok);
    EXPECT_EQ(a, row.after);
  }
}

TEST_F(TeamWidgetsTest, HitTestAtTheStageWindowScale) {
  FormationView view;
  view.unit_scale = 0.68f;
  // Slot 1 (front middle) is the one farthest right: test along its right side.
  const engine::Vec2 body = view.feet_point(1) - engine::Vec2{0, 24.48f};
  // body lies 24.48 above the feet, which is 36 x 0.68, so the centre of the hit area scales with
  // the unit. The reach ends between 51.6 and 51.8 pixels, and the check straight up shows it is
  // no longer vertically than sideways.
  EXPECT_EQ(view.slot_at(body), 1);
  EXPECT_EQ(view.slot_at(body + engine::Vec2{51.6f, 0}), 1);
  EXPECT_EQ(view.slot_at(body + engine::Vec2{51.8f, 0}), -1);
  EXPECT_EQ(view.slot_at(body + engine::Vec2{0, -51.8f}), -1);
  EXPECT_EQ(view.feet_point(1), engine::Vec2(380, 432));
  // Spread and shift move the layout; the squeeze is about y 432.
  view.spread = 1.2f;
  view.shift = {8, -283};
  // Spread stretches only the slot's own 45 pixel offset and shift is added last, unscaled: x =
  // 245 + 54 + 8 = 307, y = 432 - 54.4 - 283 = 94.6.
  EXPECT_EQ(view.feet_point(0), engine::Vec2(245 + 45 * 1.2f + 8, 432 - 80 * 0.68f - 283));
}

TEST_F(TeamWidgetsTest, EachSlotPlaysItsUltimateOnItsOwnCycle) {
  // 9 ultimate frames at 11 per second (0.818 s), 8 idle frames at 6 per second.
  const auto at = [](int slot, double t) { return TeamWidgets::cycle_frame(slot, t, 9, 11.0, 8, 6.0); };
  EXPECT_TRUE(at(0, 0.0).ultimate);
  EXPECT_EQ(at(0, 0.5).index, 5);
  EXPECT_FALSE(at(0, 1.0).ultimate);
  // Idle frames count from the clock itself, not from the end of the ultimate: counted from 0.818
  // s, the index at 1.0 s would be 1.
  EXPECT_EQ(at(0, 1.0).index, 6);  // idle: whole part of 1.0 x 6
  EXPECT_TRUE(at(0, 9.1).ultimate) << "slot 0 every 9 s";
  // Slot 5: cycle 17.5 s, shifted by 11.5 s.
  EXPECT_FALSE(at(5, 0.0).ultimate);
  // 6.1 + 11.5 = 17.6, which is 0.1 s into the second cycle of 17.5 s. In the same way 23.6 gives
  // 35.1, again 0.1 s in, while 15.0 gives 26.5, 9 s in and long past the ultimate.
  EXPECT_TRUE(at(5, 6.1).ultimate);
  EXPECT_TRUE(at(5, 23.6).ultimate);
  EXPECT_FALSE(at(5, 15.0).ultimate);
  // Without ultimate frames the idle loop runs; without any frames index 0.
  EXPECT_FALSE(TeamWidgets::cycle_frame(0, 0.0, 0, 11.0, 8, 6.0).ultimate);
  EXPECT_EQ(TeamWidgets::cycle_frame(0, 2.0, 0, 11.0, 0, 6.0).index, 0);
}

TEST_F(TeamWidgetsTest, TheFieldRedrawsAtMostTwelveTimesASecondAndOnlyWithHeroes) {
  TeamAssignment team;
  auto* view = h.add<FormationView>();
  view->assignment = &team;
  h.frame();
  // Taken after the first frame, so that the initial drawing is not counted as animation.
  const int before = view->redraws();
  h.advance_frames(1.0);
  EXPECT_EQ(view->redraws(), before) << "an empty field does not animate";
  EXPECT_DOUBLE_EQ(view->clock(), 0.0);
  team["aiden#1"] = 1;
  h.advance_frames(1.0);
  EXPECT_LE(view->redraws() - before, 12);
  // One redraw of slack, since twelfths of a second need not line up with the frame steps.
  EXPECT_GE(view->redraws() - before, 11);
  EXPECT_NEAR(view->clock(), 1.0, 1e-6);
  team.clear();
  h.advance_frames(0.5);
  EXPECT_NEAR(view->clock(), 1.0, 1e-6) << "frozen, to restart from where it stood";
}

TEST_F(TeamWidgetsTest, RosterGridSizesAndBlankTiles) {
  auto* grid = h.add<RosterGrid>(6, 2);
  // Works out to 454 x 134. The 6 x 2 grid has 12 places, so three members leave the 9 blank tiles
  // expected below; cells() returns the hero tiles alone, in member order.
  EXPECT_EQ(grid->size(), engine::Vec2(6 * 64 + 5 * 10 + 20, 2 * 68 - 2));
  std::vector<data::TeamMember> members(3);
  members[0].copy_id = "aiden#1";
  members[1].copy_id = "lumi#1";
  members[2].copy_id = "raina#1";
  grid->refresh(members, {{"lumi#1", 4}});
  h.frame();
  const auto cells = grid->cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(grid->blank_count(), 9);
  EXPECT_FALSE(cells[0]->placed);
  EXPECT_TRUE(cells[1]->placed);
  std::string pressed;
  grid->hero_pressed.connect(grid, [&](std::string c) { pressed = c; });
  click(cells[2]);
  EXPECT_EQ(pressed, "raina#1");
}

TEST_F(TeamWidgetsTest, DraggedOutOnlyForADragNoControlTook) {
  TeamAssignment team{{"aiden#1", 1}, {"vesper#1", 0}};
  auto* root = h.add<ui::Control>("Root");
  root->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* view = root->make_child<FormationView>();
  // Keeps the field smaller than the root around it, so that the point (900, 620) used below is
  // over the root and outside the field.
  view->set_rect({0, 0, 600, 600});
  view->assignment = &team;
  int changed = 0;
  std::vector<std::pair<std::string, engine::Vec2>> out;
  view->changed.connect(view, [&] { ++changed; });
  view->dragged_out.connect(view, [&](std::string c, engine::Vec2 at) { out.emplace_back(c, at); });
  h.frame();
  const engine::Vec2 from = view->feet_point(1) - engine::Vec2{0, 36};
  // Onto another slot of the same field: a drop, not a drag out.
  h.press(from);
  h.move_to(from + engine::Vec2{-20, 0});
  h.move_to(view->feet_point(4) - engine::Vec2{0, 36});
  EXPECT_EQ(view->dragging(), "aiden#1");
  h.release(view->feet_point(4) - engine::Vec2{0, 36});
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(team.at("aiden#1"), 4);
  // dragging() names the copy only while the button is held. It has to be empty again here, or the
  // second drag would start from stale state.
  EXPECT_EQ(view->dragging(), "");
  // Onto empty background: no control takes it.
  const engine::Vec2 start = view->feet_point(4) - engine::Vec2{0, 36};
  h.press(start);
  h.move_to(start + engine::Vec2{0, 30});
  h.move_to({900, 620});
  h.release({900, 620});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].first, "aiden#1");
  EXPECT_EQ(out[0].second, engine::Vec2(900, 620));
  // The owner of the field has to listen to dragged_out and take the copy off the team itself.
  EXPECT_EQ(team.at("aiden#1"), 4) << "the field itself removes nothing";
}

TEST_F(TeamWidgetsTest, AServerCopyIdNamesNoPathUnlessItsHeroIdIsPlain) {
  for (const char* copy : {"../../secret#1", "a/b#2", "..#3", "#4"}) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(TeamWidgets::hero_of(copy), "");
    auto preview = TeamWidgets::drag_preview(copy);
    // A refused id still yields a preview object, only without a picture inside, so callers need
    // no null check.
    EXPECT_EQ(preview->get_child_count(), 0);
  }
  EXPECT_TRUE(TeamWidgets::body("../x").empty());
  EXPECT_EQ(TeamWidgets::hero_of("aiden#7"), "aiden");
}

}  // namespace

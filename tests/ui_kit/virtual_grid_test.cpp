// The virtual grid builds only the lines near the view and frees the rest as it scrolls.
#include <gtest/gtest.h>

#include <set>

#include "ui/ui_harness.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace {

using namespace torlune;
using engine::Vec2;
using ui_kit::VirtualGrid;

struct Cells {
  std::vector<int> made;    // indices asked of the factory, in order
  std::vector<int> blanks;  // indices asked of the blank factory
  std::set<int> refuse;     // indices the factory answers nothing for

  VirtualGrid::Factory factory() {
    return [this](int i) -> std::unique_ptr<ui::Control> {
      made.push_back(i);
      if (refuse.count(i)) return nullptr;
      auto c = std::make_unique<ui::Control>("Cell" + std::to_string(i));
      c->set_size({70, 70});
      c->set_meta("index", i);
      return c;
    };
  }
  VirtualGrid::Factory blank() {
    return [this](int i) -> std::unique_ptr<ui::Control> {
      blanks.push_back(i);
      auto c = std::make_unique<ui::Control>("Blank" + std::to_string(i));
      c->set_meta("blank", true);
      return c;
    };
  }
};

struct GridTest : ::testing::Test {
  test::UiHarness h;
  Cells cells;
  VirtualGrid* make(Vec2 size, bool horizontal = false) {
    auto* g = h.make<VirtualGrid>("Grid");
    g->horizontal = horizontal;
    g->set_rect({0, 0, size.x, size.y});
    return g;
  }
  std::vector<int> lines(VirtualGrid* g) { return g->built_lines(); }
};

TEST_F(GridTest, FiveHundredEntriesBuildOnlyTheLinesInRange) {
  // 400 high with a pitch of 80: 5 visible rows (0..4) + 2 below; nothing above the top.
  auto* g = make({480, 400});
  g->setup(500, 6, {80, 80}, cells.factory());
  EXPECT_TRUE(cells.made.empty());  // built at the end of the frame
  h.frame();
  EXPECT_EQ(g->rows(), 84);
  EXPECT_EQ(g->holder()->custom_minimum_size(), (Vec2{480, 84 * 80}));
  EXPECT_EQ(lines(g), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));  // far edge on a line boundary: 5 + 1 + 2
  EXPECT_EQ(g->built_cell_count(), 48);
  EXPECT_EQ(cells.made.size(), 48u);
  EXPECT_EQ(g->cell(13)->position(), (Vec2{80, 160}));
  EXPECT_EQ(g->cell(13)->get_meta("index"), 13);

  // Deep in the list: two lines each side of the visible ones, never more.
  g->set_v_scroll(40 * 80 + 20);
  h.frame();
  EXPECT_EQ(lines(g), (std::vector<int>{38, 39, 40, 41, 42, 43, 44, 45, 46, 47}));
  EXPECT_LE(g->built_cell_count(), (5 + 5) * 6);
  EXPECT_EQ(g->holder()->get_child_count(), 60);  // the lines that left are freed

  // The end of the list: the last row is 83 (500 = 83 * 6 + 2).
  g->set_v_scroll(1e6f);
  h.frame();
  EXPECT_EQ(lines(g).back(), 83);
  EXPECT_EQ(g->cell(499)->position(), (Vec2{80, 83 * 80}));
  EXPECT_EQ(g->cell(500), nullptr);
}

TEST_F(GridTest, ScrollingOnePitchFreesAndBuildsOneLineEachWay) {
  auto* g = make({480, 400});
  g->setup(500, 6, {80, 80}, cells.factory());
  g->set_v_scroll(800);  // rows 10..15 visible
  h.frame();
  EXPECT_EQ(lines(g), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
  ui::Control* row8 = g->cell(48);
  ASSERT_NE(row8, nullptr);
  cells.made.clear();
  g->set_v_scroll(880);
  h.frame();
  EXPECT_EQ(lines(g), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(cells.made, (std::vector<int>{108, 109, 110, 111, 112, 113}));
  EXPECT_EQ(g->cell(48), nullptr);
  // Back again: the freed line is built anew by the factory.
  cells.made.clear();
  g->set_v_scroll(800);
  h.frame();
  EXPECT_EQ(cells.made, (std::vector<int>{48, 49, 50, 51, 52, 53}));
  EXPECT_NE(g->cell(48), nullptr);
}

TEST_F(GridTest, TwentyThreeEntriesSevenColumnsSixRows) {
  auto* g = make({560, 600});
  g->setup(23, 7, {80, 90}, cells.factory(), 6, cells.blank());
  h.frame();
  EXPECT_EQ(g->rows(), 6);
  EXPECT_EQ(g->total_cells(), 42);
  EXPECT_EQ(g->holder()->custom_minimum_size(), (Vec2{560, 540}));
  EXPECT_EQ(cells.made.size(), 23u);
  EXPECT_EQ(cells.blanks.size(), 19u);
  // The fourth row: two entries, then five fillers.
  for (int col = 0; col < 7; ++col) {
    ui::Control* c = g->cell(21 + col);
    ASSERT_NE(c, nullptr) << col;
    EXPECT_EQ(c->has_meta("blank"), col >= 2) << col;
    EXPECT_EQ(c->position(), (Vec2{col * 80.0f, 270}));
  }
  // The fifth and sixth rows: fillers only.
  for (int i = 28; i < 42; ++i) EXPECT_TRUE(g->cell(i)->has_meta("blank")) << i;
  EXPECT_EQ(cells.blanks.front(), 23);
  EXPECT_EQ(cells.blanks.back(), 41);
}

TEST_F(GridTest, EmptyCountWithMinimumRows) {
  auto* with_blanks = make({400, 300});
  with_blanks->setup(0, 4, {100, 100}, cells.factory(), 5, cells.blank());
  h.frame();
  EXPECT_EQ(with_blanks->built_cell_count(), 5 * 4);
  EXPECT_TRUE(cells.made.empty());
  EXPECT_EQ(cells.blanks.size(), 20u);

  Cells other;
  auto* plain = make({400, 300});
  plain->setup(0, 4, {100, 100}, other.factory(), 5);
  h.frame();
  EXPECT_EQ(plain->holder()->custom_minimum_size(), (Vec2{400, 500}));  // same scroll extent
  EXPECT_EQ(plain->built_cell_count(), 0);
  EXPECT_EQ(plain->holder()->get_child_count(), 0);
}

TEST_F(GridTest, HorizontalLinesAreSingleCells) {
  auto* g = make({300, 100}, true);
  g->setup(40, 3, {100, 100}, cells.factory());
  h.frame();
  EXPECT_EQ(g->horizontal_scroll_mode(), ui::ScrollMode::Auto);
  EXPECT_EQ(g->vertical_scroll_mode(), ui::ScrollMode::Disabled);
  EXPECT_EQ(g->holder()->custom_minimum_size(), (Vec2{4000, 100}));
  EXPECT_EQ(lines(g), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(g->cell(4)->position(), (Vec2{400, 0}));
  g->set_h_scroll(1000);
  h.frame();
  EXPECT_EQ(lines(g), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));

  Cells none;
  auto* empty = make({300, 100}, true);
  empty->setup(0, 1, {100, 100}, none.factory());
  h.frame();
  EXPECT_EQ(empty->holder()->custom_minimum_size(), (Vec2{1, 100}));
  EXPECT_EQ(empty->built_cell_count(), 0);
  EXPECT_TRUE(none.made.empty());
}

TEST_F(GridTest, AFactoryAnsweringNothingLeavesOnlyThatSlotEmpty) {
  cells.refuse = {2};
  auto* g = make({400, 200});
  g->setup(8, 4, {100, 100}, cells.factory());
  h.frame();
  EXPECT_EQ(g->cell(2), nullptr);
  EXPECT_NE(g->cell(1), nullptr);
  EXPECT_NE(g->cell(3), nullptr);
  EXPECT_EQ(g->cell(3)->position(), (Vec2{300, 0}));
  EXPECT_EQ(g->built_cell_count(), 7);
}

TEST_F(GridTest, GrowingTallerBuildsTheNewLinesAtOnce) {
  auto* g = make({400, 100});
  g->setup(100, 4, {100, 100}, cells.factory());
  h.frame();
  EXPECT_EQ(lines(g).back(), 3);
  g->set_size({400, 500});
  EXPECT_EQ(lines(g).back(), 7);  // no frame needed
}

TEST_F(GridTest, SetUpOnceAndNothingBeforeTheTree) {
  auto grid = std::make_unique<VirtualGrid>();
  grid->setup(10, 2, {50, 50}, cells.factory());
  grid->refresh();
  EXPECT_TRUE(cells.made.empty());  // outside the displayed tree
  EXPECT_EQ(grid->columns(), 2);
  grid->setup(99, 9, {10, 10}, cells.factory());
  EXPECT_EQ(grid->count(), 10);  // a second setup is ignored
  auto* g = make({100, 100});
  g->setup(3, 0, {50, 50}, cells.factory());
  EXPECT_EQ(g->columns(), 1);
}

}  // namespace

// The virtual list inside a page that scrolls as a whole: it reserves the height of every row,
// builds only the rows near the view (also when the view moves because of the page around it),
// gives every row the height of the tallest one built, and builds nothing once it is on its way
// out.
#include <gtest/gtest.h>

#include "ui/box_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/ui_harness.hpp"
#include "ui_kit/virtual_list.hpp"

namespace {

using namespace torlune;
using engine::Vec2;
using ui_kit::VirtualList;

struct ListTest : ::testing::Test {
  test::UiHarness h;
  ui::ScrollContainer* scroll = nullptr;
  ui::VBoxContainer* page = nullptr;
  ui::Control* heading = nullptr;
  ui::Control* footer = nullptr;
  std::vector<int> made;
  float tall_from = 1e9f;  // rows from this index need 90 pixels

  // A scroll area 400 high: a heading of 100, the list (rows 50 high, 10 apart), a footer.
  VirtualList* make(int count) {
    scroll = h.make<ui::ScrollContainer>("Scroll");
    scroll->set_rect({0, 0, 300, 400});
    page = scroll->make_child<ui::VBoxContainer>("Page");
    page->set_separation(0);
    page->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    heading = page->make_child<ui::Control>("Heading");
    heading->set_custom_minimum_size({0, 100});
    auto* list = page->make_child<VirtualList>("List");
    footer = page->make_child<ui::Control>("Footer");
    footer->set_custom_minimum_size({0, 30});
    list->setup(count, 50, 10, [this](int i) {
      made.push_back(i);
      auto row = std::make_unique<ui::Control>("Row" + std::to_string(i));
      row->set_custom_minimum_size({0, float(i) >= tall_from ? 90.0f : 20.0f});
      return row;
    });
    h.frame();
    return list;
  }
};

TEST_F(ListTest, TwentyThousandRowsBuildOnlyTheOnesNearTheView) {
  VirtualList* list = make(20000);
  EXPECT_EQ(list->size().y, 20000 * 60 - 10) << "the height of every row, as if all were built";
  EXPECT_EQ(footer->position().y, 100 + 20000 * 60 - 10);
  // The list starts 100 down: rows 0..4 show (row 4 from 340 to 390), two more below.
  EXPECT_EQ(list->rows_in_view(), (std::pair{0, 4}));
  EXPECT_EQ(list->built_rows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(list->row(3)->position(), (Vec2{0, 180}));
  EXPECT_EQ(list->row(3)->size(), (Vec2{300, 50})) << "rows fill the width";

  // Row 9,000 at the top of the view; two rows each side of those in view.
  scroll->set_v_scroll(100 + 9000 * 60);
  h.frame();
  EXPECT_EQ(list->rows_in_view(), (std::pair{9000, 9006}));
  EXPECT_EQ(list->built_rows(), (std::vector<int>{8998, 8999, 9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008}));
  EXPECT_EQ(list->row(9000)->name(), "Row9000");
  EXPECT_LT(made.size(), 25u) << "nothing between the top and the view was ever built";

  // The wheel over a row scrolls the page: the rows pass no event on.
  made.clear();
  ASSERT_TRUE(h.wheel(test::UiHarness::center(list->row(9002)), {0, -1}));
  h.frame();
  EXPECT_EQ(scroll->v_scroll(), 100 + 9000 * 60 + ui::ScrollContainer::WHEEL_STEP);
  EXPECT_EQ(list->rows_in_view(), (std::pair{9000, 9007}));
  EXPECT_EQ(made, (std::vector<int>{9009})) << "one row came into range";

  // The end: the last row and the footer.
  scroll->set_v_scroll(1e9f);
  h.frame();
  EXPECT_EQ(list->rows_in_view(), (std::pair{19993, 19999})) << "the footer takes the view's last 30 pixels";
  EXPECT_EQ(list->built_rows().front(), 19991);
  EXPECT_EQ(list->built_rows().back(), 19999);
}

TEST_F(ListTest, TheViewFollowsThePageAroundTheList) {
  VirtualList* list = make(500);
  scroll->set_v_scroll(100 + 100 * 60);
  h.frame();
  EXPECT_EQ(list->rows_in_view().first, 100);
  // The heading grows by three rows: the same view now shows the rows three earlier.
  heading->set_custom_minimum_size({0, 280});
  h.frame();
  EXPECT_EQ(list->rows_in_view().first, 97);
  EXPECT_EQ(list->built_rows().front(), 95);
  // A taller scroll area shows more rows at once.
  scroll->set_size({300, 700});
  EXPECT_EQ(list->rows_in_view(), (std::pair{97, 108}));
  EXPECT_EQ(list->built_rows().back(), 110);
}

TEST_F(ListTest, ShowRowScrollsJustEnough) {
  VirtualList* list = make(500);
  list->show_row(40);
  h.frame();
  EXPECT_EQ(scroll->v_scroll(), 100 + 40 * 60 + 50 - 400) << "the row at the bottom edge";
  ASSERT_NE(list->row(40), nullptr);
  list->show_row(39);
  EXPECT_EQ(scroll->v_scroll(), 100 + 40 * 60 + 50 - 400) << "already whole in view: nothing moves";
  list->show_row(10);
  EXPECT_EQ(scroll->v_scroll(), 100 + 10 * 60) << "the row at the top edge";
}

TEST_F(ListTest, ATallerRowMakesEveryRowTaller) {
  tall_from = 3;
  VirtualList* list = make(100);
  EXPECT_EQ(list->row_height(), 90);
  EXPECT_EQ(list->size().y, 100 * 100 - 10);
  EXPECT_EQ(list->row(1)->position().y, 100);
  EXPECT_EQ(list->row(1)->size().y, 90);
  EXPECT_EQ(list->rows_in_view(), (std::pair{0, 2}));
}

TEST_F(ListTest, AListOnItsWayOutBuildsNothing) {
  VirtualList* list = make(500);
  list->set_visible(false);
  list->queue_free();
  made.clear();
  scroll->set_v_scroll(5000);
  EXPECT_TRUE(made.empty());
  h.frame();

  VirtualList* hidden = make(500);
  page->set_visible(false);
  made.clear();
  scroll->set_v_scroll(3000);
  EXPECT_TRUE(made.empty());
  page->set_visible(true);
  h.frame();
  EXPECT_FALSE(made.empty()) << "shown again, it builds the rows in view";
  EXPECT_EQ(hidden->row(hidden->rows_in_view().first)->name(), "Row" + std::to_string(hidden->rows_in_view().first));
}

TEST_F(ListTest, EmptyAndOutsideAScrollArea) {
  VirtualList* empty = make(0);
  EXPECT_EQ(empty->size().y, 0);
  EXPECT_EQ(empty->rows_in_view(), (std::pair{-1, -1}));
  EXPECT_TRUE(made.empty());

  // Without a scroll area above it, the list is all in view.
  auto* plain = h.make<VirtualList>("Plain");
  plain->setup(50, 20, 0, [](int i) { return std::make_unique<ui::Control>("R" + std::to_string(i)); });
  h.frame();
  EXPECT_EQ(plain->rows_in_view(), (std::pair{0, 49}));
  EXPECT_EQ(plain->built_row_count(), 50);
}

}  // namespace

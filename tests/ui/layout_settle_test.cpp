// Layouts that hold wrapped text settle: after a change the deferred phase runs dry within a
// couple of frames, and a label's minimum size is announced again only when it really changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ui/box_container.hpp"
#include "ui/center_container.hpp"
#include "ui/label.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/rich_text_label.hpp"
#include "settle_check.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

using engine::Vec2;
using test::frames_to_settle;
using test::UiHarness;
using test::WarningCapture;

constexpr const char* LONG_TEXT = "F11 switches full screen on or off; the window keeps its size between runs";
// Thai is written without spaces between words, so wrapping it cannot rely on spaces alone.
constexpr const char* THAI_TEXT = "กด F11 เพื่อเปิดหรือปิดโหมดเต็มจอ หน้าต่างจะจำขนาดไว้ระหว่างการเล่นแต่ละครั้ง";

Label* wrapped(Control* parent, const char* text, AutowrapMode mode = AutowrapMode::WordSmart) {
  auto* l = parent->make_child<Label>(text);
  l->set_autowrap_mode(mode);
  return l;
}

// Every label under `n` is at least as large as it asks to be.
void expect_no_label_under_its_minimum(engine::Node* n, const std::string& where) {
  // Walks the whole subtree, hidden branches included, and passes through nodes that are not
  // labels to reach those below.
  if (auto* l = dynamic_cast<Label*>(n)) {
    const Vec2 m = l->get_combined_minimum_size();
    EXPECT_GE(l->size().x, m.x) << where << ": " << l->text();
    EXPECT_GE(l->size().y, m.y) << where << ": " << l->text();
  }
  for (engine::Node* c : n->get_children()) expect_no_label_under_its_minimum(c, where);
}

// Each case builds a layout in which a width decides a wrapped height, which in turn changes what
// the container must lay out. Such a loop could queue work forever, so the test asks that it ends,
// stays quiet, warns of nothing and leaves the labels large enough.
TEST(LayoutSettles, ContainersHoldingWrappedTextRunDry) {
  struct Case {
    const char* what;
    std::function<void(Control*)> build;
  };
  const Case cases[] = {
      {"wrapped label on a hidden page",
       [](Control* s) {
         auto* content = s->make_child<VBoxContainer>();
         content->set_rect({20, 20, 600, 400});
         auto* shown = content->make_child<VBoxContainer>("Shown");
         shown->make_child<Label>("Master volume");
         auto* hidden = content->make_child<VBoxContainer>("Hidden");
         wrapped(hidden, LONG_TEXT);
         // Hidden after the label is added, so the text has a minimum size to report while its
         // page takes no part in the layout.
         hidden->set_visible(false);
       }},
      {"rich text on a hidden page",
       [](Control* s) {
         auto* content = s->make_child<VBoxContainer>();
         content->set_rect({20, 20, 600, 400});
         auto* hidden = content->make_child<VBoxContainer>("Hidden");
         hidden->make_child<RichTextLabel>(std::string("[b]Keys[/b] ") + LONG_TEXT)->set_fit_content(true);
         hidden->set_visible(false);
       }},
      {"column of wrapped labels and rich text",
       [](Control* s) {
         auto* col = s->make_child<VBoxContainer>();
         // A height of 10 is far too little for the wrapped text, so the column has to grow from
         // its children's minimum sizes.
         col->set_rect({0, 0, 180, 10});
         wrapped(col, LONG_TEXT, AutowrapMode::Word);
         wrapped(col, THAI_TEXT, AutowrapMode::Word);
         col->make_child<RichTextLabel>(std::string("[color=#ffd700]Note[/color] ") + LONG_TEXT)->set_fit_content(true);
       }},
      {"row with a centred caption and an expanding wrapped label",
       [](Control* s) {
         auto* row = s->make_child<HBoxContainer>();
         row->set_rect({0, 0, 400, 10});
         auto* caption = row->make_child<Label>("Language");
         // The caption claims 190 of the 400 units, so the wrapped label has to find its height
         // from what the row leaves over.
         caption->set_custom_minimum_size({190, 0});
         caption->set_vertical_alignment(VAlign::Center);
         auto* l = wrapped(row, LONG_TEXT);
         l->set_h_size_flags(size_flags::EXPAND_FILL);
       }},
      {"wrapped label in a row that does not stretch it",
       [](Control* s) {
         auto* row = s->make_child<HBoxContainer>();
         row->set_rect({0, 0, 400, 10});
         row->make_child<Label>("Tip:");
         wrapped(row, LONG_TEXT);
       }},
      {"wrapped label centred",
       [](Control* s) {
         auto* c = s->make_child<CenterContainer>();
         c->set_rect({0, 0, 500, 300});
         wrapped(c, LONG_TEXT);
       }},
      {"panel that takes its size from a wrapped label",
       [](Control* s) {
         auto* panel = s->make_child<PanelContainer>();
         auto* m = panel->make_child<MarginContainer>();
         m->set_margin_all(8);
         wrapped(m, LONG_TEXT);
       }},
      {"cut label in a row",
       [](Control* s) {
         auto* row = s->make_child<HBoxContainer>();
         row->set_rect({0, 0, 160, 10});
         auto* l = row->make_child<Label>(LONG_TEXT);
         l->set_ellipsis(true);
         row->make_child<Label>("x3");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the harness so that it also captures warnings from building the tree, and
    // outlives it on the way out.
    WarningCapture warnings;
    UiHarness h;
    c.build(h.screen);
    const int frames = frames_to_settle(h);
    // A count that is not positive stands for a layout that never settled, so it is checked apart
    // from the upper limit.
    EXPECT_GT(frames, 0) << "the deferred phase keeps finding work";
    EXPECT_LE(frames, 1);
    // A further frame with no change made: a layout that queued itself again would show up here as
    // deferred calls.
    h.frame();
    EXPECT_EQ(h.tree.stats().deferred_calls, 0u) << "nothing left to lay out on a quiet frame";
    EXPECT_TRUE(warnings.lines.empty()) << warnings.first();
    expect_no_label_under_its_minimum(h.screen, c.what);
  }
}

// Watches a free label and a column side by side, counting their signals while sizes change. Only
// a new width may move a wrapped height, and then once; a new height or a repeated size must not
// announce a minimum.
TEST(LayoutSettles, AWidthChangeMovesAWrappedHeightOnceAndOtherResizesAnnounceNothing) {
  UiHarness h;
  auto* free_label = wrapped(h.screen, LONG_TEXT);
  // The height of 0 is less than the text needs, so the label's final height comes from its
  // wrapped lines.
  free_label->set_size({300, 0});
  auto* col = h.make<VBoxContainer>();
  col->set_rect({400, 0, 300, 10});
  auto* caption = col->make_child<Label>("Sound");
  caption->set_horizontal_alignment(HAlign::Center);
  caption->set_vertical_alignment(VAlign::Center);
  auto* note = col->make_child<RichTextLabel>(std::string("[b]Note[/b] ") + LONG_TEXT);
  note->set_fit_content(true);
  // Settles before the counters are connected, so the signals of the first layout are not counted.
  ASSERT_EQ(frames_to_settle(h), 1);
  ASSERT_GT(free_label->size().y, 0);
  EXPECT_EQ(free_label->size().x, 300) << "a wrapping label asks no width, not even before it is placed";

  int free_moves = 0, caption_moves = 0, note_moves = 0, col_sorts = 0;
  free_label->minimum_size_changed.connect([&] { ++free_moves; });
  caption->minimum_size_changed.connect([&] { ++caption_moves; });
  note->minimum_size_changed.connect([&] { ++note_moves; });
  col->sort_children.connect([&] { ++col_sorts; });

  struct Case {
    const char* what;
    Vec2 label_size, col_size;
    int free_moves, note_moves, max_col_sorts;
  };
  // The order matters, as each case starts from the sizes the one before left behind: the second
  // keeps width 140 and changes heights, the third repeats it exactly. The sort counts are upper
  // limits; a width change has room for one sort for the resize and one for the note's new height.
  const Case cases[] = {
      {"narrower: the wrapped heights grow once", {140, 0}, {140, 10}, 1, 1, 2},
      {"taller box only", {140, 200}, {140, 600}, 0, 0, 1},
      {"same sizes again", {140, 200}, {140, 600}, 0, 0, 0},
      {"wider: the wrapped heights shrink once", {600, 0}, {600, 10}, 1, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset before the resize, so each case counts its own signals.
    free_moves = caption_moves = note_moves = col_sorts = 0;
    const float note_height = note->size().y;
    free_label->set_size(c.label_size);
    // Checked before any frame runs. The larger of the given height and the wrapped one wins, so a
    // given 0 always yields to the text.
    EXPECT_EQ(free_label->size().y, std::max(c.label_size.y, free_label->get_combined_minimum_size().y))
        << "the new wrapped height applies at once";
    col->set_size(c.col_size);
    EXPECT_EQ(frames_to_settle(h), 1);
    EXPECT_EQ(free_moves, c.free_moves);
    EXPECT_EQ(note_moves, c.note_moves);
    EXPECT_EQ(caption_moves, 0) << "the caption's minimum does not depend on its size";
    EXPECT_LE(col_sorts, c.max_col_sorts);
    // The column hands its full width to the note, which is what makes the note wrap anew.
    EXPECT_EQ(note->size().x, c.col_size.x);
    if (c.note_moves) { EXPECT_NE(note->size().y, note_height); }
    // The note keeps to its minimum even in the column 600 high: spare height is not given to it.
    EXPECT_EQ(note->size().y, note->get_combined_minimum_size().y);
  }
}

}  // namespace
}  // namespace torlune::ui

// Placement of controls: anchors, offsets and presets, minimum sizes, and every container's
// layout checked in numbers.
#include <gtest/gtest.h>

#include "render/canvas_layer.hpp"
#include "ui/box_container.hpp"
#include "ui/center_container.hpp"
#include "ui/flow_container.hpp"
#include "ui/grid_container.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

using engine::Rect2;
using engine::Vec2;
using test::UiHarness;

// A child with a fixed minimum size.
Control* block(Control* parent, Vec2 min, std::uint8_t hflags = size_flags::FILL, float ratio = 1) {
  // The same flags go to both axes, so a plain block fills its slot in width and height. A test
  // that needs the axes to differ calls one of the two setters again on the returned control.
  auto* c = parent->make_child<Control>();
  c->set_custom_minimum_size(min);
  c->set_h_size_flags(hflags);
  c->set_v_size_flags(hflags);
  c->set_stretch_ratio(ratio);
  return c;
}

// Each edge is its anchor times the parent's length plus its offset. Left is 0.5 * 400 + 10 = 210
// and right is 400 - 10 = 390, so the width is 180; top is 50 and bottom 150.
TEST(Layout, AnchorsAreFractionsOfTheParentAndFollowItsSize) {
  UiHarness h;
  auto* parent = h.make<Control>("Parent");
  parent->set_rect({0, 0, 400, 200});
  auto* c = parent->make_child<Control>("C");
  c->set_anchor(SIDE_LEFT, 0.5f);
  c->set_anchor(SIDE_RIGHT, 1.0f);
  c->set_offset(SIDE_LEFT, 10);
  c->set_offset(SIDE_RIGHT, -10);
  c->set_anchor(SIDE_TOP, 0.25f);
  c->set_anchor(SIDE_BOTTOM, 0.75f);
  EXPECT_EQ(c->rect(), (Rect2{210, 50, 180, 100}));
  int resized = 0, moved = 0;
  // Connected after the anchors are set, so the counters see just what the parent does from here
  // on.
  c->resized.connect([&] { ++resized; });
  c->item_rect_changed.connect([&] { ++moved; });
  parent->set_size({800, 400});
  // Offsets stay in pixels while anchors scale: left is 0.5 * 800 + 10 = 410 and right is 790,
  // which leaves 380. Position and size both change, yet each signal fires once.
  EXPECT_EQ(c->rect(), (Rect2{410, 100, 380, 200}));
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(moved, 1);
  parent->set_position({5, 5});
  EXPECT_EQ(resized, 1) << "moving the parent does not resize the child";
}

// The margin pushes inward from the edges a preset touches: BottomRight gives 1152 - 100 - 8 =
// 1044 and 648 - 50 - 8 = 590. Centred axes take no margin, (1152 - 100) / 2 = 526, and wide ones
// lose it on both sides, 1152 - 16 = 1136.
TEST(Layout, PresetsPlaceAControlOfGivenSize) {
  struct Case {
    LayoutPreset preset;
    Rect2 expect;
  };
  // In a 1152x648 canvas, a 100x50 control, margin 8 where the preset keeps edges.
  const Case cases[] = {
      {LayoutPreset::TopLeft, {8, 8, 100, 50}},
      {LayoutPreset::BottomRight, {1044, 590, 100, 50}},
      {LayoutPreset::Center, {526, 299, 100, 50}},
      {LayoutPreset::CenterBottom, {526, 590, 100, 50}},
      {LayoutPreset::TopWide, {8, 8, 1136, 50}},
      {LayoutPreset::FullRect, {8, 8, 1136, 632}},
  };
  for (const auto& c : cases) {
    UiHarness h;
    auto* ctl = h.root().make_child<Control>("Top");
    // The size has to be there before the preset is applied, because the preset turns the current
    // 100x50 into offsets.
    ctl->set_size({100, 50});
    ctl->set_anchors_and_offsets_preset(c.preset, 8);
    EXPECT_EQ(ctl->rect(), c.expect) << int(c.preset);
  }
}

TEST(Layout, ScreensFollowTheCanvasWhenTheWindowChangesSize) {
  UiHarness h;
  auto* layer = h.root().make_child<render::CanvasLayer>(5, "Hud");
  auto* hud = layer->make_child<Control>("Hud");
  hud->set_anchors_and_offsets_preset(LayoutPreset::BottomWide);
  // BottomWide puts the top anchor on the bottom edge, so -60 makes a strip 60 high: in the 720
  // high canvas it starts at 660.
  hud->set_offset(SIDE_TOP, -60);
  auto* badge = hud->make_child<Control>("Badge");
  badge->set_size({40, 40});
  badge->set_anchors_and_offsets_preset(LayoutPreset::CenterRight);
  h.settle();
  EXPECT_EQ(h.screen->size(), (Vec2{1152, 648}));
  // The layer is no control, yet the hud under it has to follow the canvas just as the harness
  // screen does. One frame is enough to bring both to the new size.
  render::set_canvas_size(h.tree, {1280, 720});
  h.frame();
  EXPECT_EQ(h.screen->size(), (Vec2{1280, 720}));
  EXPECT_EQ(hud->rect(), (Rect2{0, 660, 1280, 60}));
  // The badge hangs on the hud, not on the canvas: x is 1280 - 40 = 1240 and y is 660 + (60 - 40)
  // / 2 = 670.
  EXPECT_EQ(badge->global_rect().position, (Vec2{1240, 670}));
}

// The minimum is applied in both directions and per axis: raising it lifts a size already set, and
// a later {60, 20} keeps its 60 while 20 becomes 30. No layout pass is run in between, so the
// clamp takes effect inside the setters.
TEST(Layout, SizeNeverGoesBelowTheCombinedMinimum) {
  UiHarness h;
  auto* c = h.make<Control>();
  c->set_size({10, 10});
  c->set_custom_minimum_size({40, 30});
  EXPECT_EQ(c->size(), (Vec2{40, 30}));
  c->set_size({60, 20});
  EXPECT_EQ(c->size(), (Vec2{60, 30}));
}

// One row of the table, written along the box's main axis so it serves both the horizontal and the
// vertical run. expect needs an entry for each of kids, as the check loop indexes it by child.
struct BoxCase {
  const char* what;
  float box_len;
  int separation;
  BoxAlignment align;
  std::vector<std::tuple<float, std::uint8_t, float>> kids;  // min, flags, ratio
  std::vector<std::pair<float, float>> expect;              // position, length along the axis
  float expect_min;
};

// Gaps come off first, then expanders share by ratio: 410 - 10 = 400 splits 1:3 into 100 and 300.
// An even split of 300 would give 150 each, but a child with minimum 250 keeps it and the other
// gets 50. With no expander the spare room goes to the alignment: 300 - 130 = 170, half of it, 85,
// in front of a centred row.
TEST(Layout, BoxContainersShareRoomByMinimumExpandAndRatio) {
  const auto F = size_flags::FILL, E = size_flags::EXPAND_FILL;
  const BoxCase cases[] = {
      {"minimums in a row", 300, 10, BoxAlignment::Begin, {{50, F, 1}, {70, F, 1}}, {{0, 50}, {60, 70}}, 130},
      {"centred row", 300, 10, BoxAlignment::Center, {{50, F, 1}, {70, F, 1}}, {{85, 50}, {145, 70}}, 130},
      {"row at the end", 300, 0, BoxAlignment::End, {{50, F, 1}, {50, F, 1}}, {{200, 50}, {250, 50}}, 100},
      {"one expander takes the rest", 300, 10, BoxAlignment::Begin, {{50, F, 1}, {50, E, 1}}, {{0, 50}, {60, 240}}, 110},
      {"ratios 1:3", 410, 10, BoxAlignment::Begin, {{0, E, 1}, {0, E, 3}}, {{0, 100}, {110, 300}}, 10},
      {"an expander's minimum is kept", 300, 0, BoxAlignment::Begin, {{250, E, 1}, {0, E, 1}}, {{0, 250}, {250, 50}}, 250},
      {"alignment ignored with expanders", 300, 0, BoxAlignment::End, {{50, E, 1}, {50, F, 1}}, {{0, 250}, {250, 50}}, 100},
  };
  for (bool vertical : {false, true}) {
    for (const auto& c : cases) {
      UiHarness h;
      // Both arms are cast to the base because the conditional operator needs one common type, and
      // two sibling pointer types have none.
      BoxContainer* box = vertical ? static_cast<BoxContainer*>(h.make<VBoxContainer>())
                                   : static_cast<BoxContainer*>(h.make<HBoxContainer>());
      box->set_separation(c.separation);
      box->set_alignment(c.align);
      std::vector<Control*> kids;
      for (auto [min, flags, ratio] : c.kids) {
        Vec2 m = vertical ? Vec2{20, min} : Vec2{min, 20};
        // The child starts with FILL on both axes and then gets the case's flags on the main axis
        // alone. The cross axis therefore stays FILL, which is what the check for 80 across relies
        // on, as its minimum there is 20.
        auto* k = block(box, m, F, ratio);
        if (vertical) k->set_v_size_flags(flags);
        else k->set_h_size_flags(flags);
        kids.push_back(k);
      }
      box->set_size(vertical ? Vec2{80, c.box_len} : Vec2{c.box_len, 80});
      h.settle();
      const Vec2 min = box->get_combined_minimum_size();
      // The minimum is the children's minimums plus the gaps, whatever the box's length: 50 + 10 +
      // 70 = 130 in a box of 300.
      EXPECT_FLOAT_EQ(vertical ? min.y : min.x, c.expect_min) << c.what << (vertical ? " (v)" : " (h)");
      for (size_t i = 0; i < kids.size(); ++i) {
        Rect2 r = kids[i]->rect();
        EXPECT_FLOAT_EQ(vertical ? r.position.y : r.position.x, c.expect[i].first) << c.what << " #" << i;
        EXPECT_FLOAT_EQ(vertical ? r.size.y : r.size.x, c.expect[i].second) << c.what << " #" << i;
        EXPECT_FLOAT_EQ(vertical ? r.size.x : r.size.y, 80) << c.what << " fills across";
      }
    }
  }
}

TEST(Layout, BoxSkipsHiddenChildrenAndRelayoutsWhenAChildChanges) {
  UiHarness h;
  auto* box = h.make<HBoxContainer>();
  box->set_separation(5);
  auto* a = block(box, {40, 10});
  auto* b = block(box, {60, 10});
  auto* c = block(box, {30, 10});
  h.settle();
  // 40 + 5 + 60 + 5 + 30 = 140.
  EXPECT_EQ(box->size(), (Vec2{140, 10})) << "an unsized box grows to its minimum";
  b->hide();
  h.settle();
  // A hidden child gives up its gap along with its width: the third block starts at 40 + 5 = 45,
  // and the minimum falls to 40 + 5 + 30 = 75.
  EXPECT_EQ(c->position().x, 45);
  EXPECT_EQ(box->get_combined_minimum_size().x, 75);
  b->show();
  a->set_custom_minimum_size({100, 30});
  h.settle();
  EXPECT_EQ(b->position().x, 105);
  EXPECT_EQ(box->size().y, 30);
  // The first block's new minimum moves the rest, 100 + 5 + 60 + 5 = 170, and raises the row to
  // 30. This block asks for a height of 10 but fills the row.
  EXPECT_EQ(c->rect(), (Rect2{170, 0, 30, 30}));
}

TEST(Layout, CrossAxisShrinkFlagsPlaceTheChild) {
  struct Case {
    std::uint8_t flags;
    float y, h;
  };
  // The child is 20 high in a box of 100, so 80 is spare: none of it, half or all goes above the
  // child. FILL takes the whole height instead.
  const Case cases[] = {{size_flags::FILL, 0, 100},
                        {size_flags::SHRINK_BEGIN, 0, 20},
                        {size_flags::SHRINK_CENTER, 40, 20},
                        {size_flags::SHRINK_END, 80, 20}};
  for (const auto& c : cases) {
    UiHarness h;
    auto* box = h.make<HBoxContainer>();
    auto* k = block(box, {30, 20});
    k->set_v_size_flags(c.flags);
    box->set_size({100, 100});
    h.settle();
    EXPECT_EQ(k->position().y, c.y) << int(c.flags);
    EXPECT_EQ(k->size().y, c.h) << int(c.flags);
  }
}

// A column is as wide as its widest cell (25, 30, 20) and a row as high as its tallest (12, 20).
// The second column thus starts at 25 + 4 = 29 and the second row at 12 + 6 = 18. Five cells in
// three columns leave the last slot empty.
TEST(Layout, GridColumnsRowsGapsAndExpandingColumns) {
  UiHarness h;
  auto* grid = h.make<GridContainer>();
  grid->set_columns(3);
  grid->set_h_separation(4);
  grid->set_v_separation(6);
  // Row 0: 10x10, 30x12, 20x10. Row 1: 25x20, 10x10.
  std::vector<Control*> k = {block(grid, {10, 10}), block(grid, {30, 12}), block(grid, {20, 10}),
                             block(grid, {25, 20}), block(grid, {10, 10})};
  h.settle();
  EXPECT_EQ(grid->get_combined_minimum_size(), (Vec2{25 + 4 + 30 + 4 + 20, 12 + 6 + 20}));
  EXPECT_EQ(k[1]->rect(), (Rect2{29, 0, 30, 12}));
  EXPECT_EQ(k[3]->rect(), (Rect2{0, 18, 25, 20}));
  // A 10x10 block, stretched to its column's width and its row's height.
  EXPECT_EQ(k[4]->rect(), (Rect2{29, 18, 30, 20}));
  // The middle column expands into the spare width.
  k[1]->set_h_size_flags(size_flags::EXPAND_FILL);
  // The minimum width is 83, so 183 leaves 100 to spare. One expanding cell is enough to widen its
  // whole column, from 30 to 130, and the third column moves to 29 + 130 + 4 = 163.
  grid->set_size({183, 38});
  h.settle();
  EXPECT_EQ(k[1]->rect(), (Rect2{29, 0, 130, 12}));
  EXPECT_EQ(k[2]->position().x, 163);
}

TEST(Layout, MarginCenterPanelAndFlow) {
  UiHarness h;
  auto* margin = h.make<MarginContainer>();
  // The order is left, top, right, bottom. The child gets 200 - 10 - 30 = 160 by 200 - 20 - 40 =
  // 140, and the minimum is 50 + 40 = 90 by 50 + 60 = 110.
  margin->set_margins(10, 20, 30, 40);
  auto* inner = block(margin, {50, 50});
  margin->set_size({200, 200});

  auto* center = h.make<CenterContainer>();
  auto* mid = block(center, {40, 20});
  // The child's rect is relative to its container, so the 300 does not show in the result: (200 -
  // 40) / 2 = 80 and (100 - 20) / 2 = 40.
  center->set_rect({0, 300, 200, 100});

  auto* panel = h.make<PanelContainer>();
  auto box = StyleBoxFlat::make();
  // The style's content margin acts as padding: the panel is given no size and grows to 30 + 2 * 7
  // = 44, with its child at 7, 7.
  box->set_content_margin_all(7);
  panel->add_theme_stylebox_override("panel", box);
  auto* content = block(panel, {30, 30});

  auto* flow = h.make<FlowContainer>();
  flow->add_theme_constant_override("h_separation", 5);
  flow->add_theme_constant_override("v_separation", 5);
  std::vector<Control*> chips;
  for (int i = 0; i < 5; ++i) chips.push_back(block(flow, {40, 20}));
  // The width decides where rows break. The height of 10 is too small on purpose, so the flow has
  // to grow to 20 + 5 + 20 = 45.
  flow->set_rect({400, 0, 130, 10});
  h.settle();

  EXPECT_EQ(inner->rect(), (Rect2{10, 20, 160, 140}));
  EXPECT_EQ(margin->get_combined_minimum_size(), (Vec2{90, 110}));
  EXPECT_EQ(mid->rect(), (Rect2{80, 40, 40, 20}));
  EXPECT_EQ(panel->size(), (Vec2{44, 44}));
  EXPECT_EQ(content->rect(), (Rect2{7, 7, 30, 30}));
  // Three chips fit in 130 (40 + 5 + 40 + 5 + 40), the other two start a second row.
  EXPECT_EQ(flow->line_count(), 2);
  EXPECT_EQ(chips[2]->rect(), (Rect2{90, 0, 40, 20}));
  EXPECT_EQ(chips[3]->rect(), (Rect2{0, 25, 40, 20}));
  EXPECT_EQ(flow->size().y, 45) << "the flow grows to the height of its rows";
}

// Minimums travel up and sizes travel down: the row's 40 comes from its blocks, the outer box
// hands it the full 1152, and the row splits that into 576 each.
TEST(Layout, NestedContainersSettleInOneFrame) {
  UiHarness h;
  auto* outer = h.make<VBoxContainer>();
  outer->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  outer->set_separation(0);
  auto* row = outer->make_child<HBoxContainer>();
  row->set_separation(0);
  auto* left = block(row, {100, 40}, size_flags::EXPAND_FILL);
  auto* right = block(row, {100, 40}, size_flags::EXPAND_FILL);
  auto* filler = block(outer, {0, 0});
  // Taking the spare height here keeps the row at its minimum; the filler gets 648 - 40 = 608.
  filler->set_v_size_flags(size_flags::EXPAND_FILL);
  h.settle();
  EXPECT_EQ(row->size(), (Vec2{1152, 40}));
  EXPECT_EQ(left->rect(), (Rect2{0, 0, 576, 40}));
  EXPECT_EQ(right->rect(), (Rect2{576, 0, 576, 40}));
  EXPECT_EQ(filler->rect(), (Rect2{0, 40, 1152, 608}));
}

}  // namespace
}  // namespace torlune::ui

// Screen fitting: the centred design box, bleed controls over the margins, size changes, and the
// window content mode.
#include <gtest/gtest.h>

#include "render/canvas_layer.hpp"
#include "ui/ui_harness.hpp"
#include "ui_kit/screen_fit.hpp"

namespace {

using namespace torlune;
using engine::Rect2;
using engine::Vec2;
using ui_kit::ScreenFit;

// Checks how a page is held in a centred box of 1152 by 648 while chosen bleed controls stretch
// over the space around it. Margins come from the visible size; center places the box, widens the
// bleed controls by those margins and, inside a tree, adds a watch child that repeats the fit when
// the size changes. The watch goes when the page leaves the tree, so a reopened page needs a new
// center call.
TEST(ScreenFit, MarginsOfTheVisibleArea) {
  struct Case {
    Vec2 visible, margin;
  } cases[] = {
      {{1152, 648}, {0, 0}},   {{1400, 648}, {124, 0}}, {{1152, 900}, {0, 126}},
      {{1000, 600}, {0, 0}},   {{1920, 600}, {384, 0}}, {{2000, 1000}, {424, 176}},
  };
  // Each axis stands alone and gets half the surplus, never less than zero: 2000 by 1000 gives 848
  // / 2 = 424 and 352 / 2 = 176, while 1000 by 600 gives none.
  for (const auto& c : cases) EXPECT_EQ(ScreenFit::margins(c.visible), c.margin);
}

struct Page {
  ui::Control* root;
  ui::Control* backdrop;
  ui::Control* dim;
  ui::Control* content;
};

Page build_page(ui::Control* parent) {
  Page p;
  p.root = parent->make_child<ui::Control>("Page");
  p.backdrop = p.root->make_child<ui::Control>("Backdrop");
  p.dim = p.root->make_child<ui::Control>("Dim");
  p.content = p.root->make_child<ui::Control>("Content");
  for (auto* c : {p.root, p.backdrop, p.dim, p.content}) c->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  return p;
}

TEST(ScreenFit, CentresTheBoxAndStretchesTheBleed) {
  struct Case {
    Vec2 visible;
    Rect2 root, backdrop;
  } cases[] = {
      {{1152, 648}, {0, 0, 1152, 648}, {0, 0, 1152, 648}},
      {{1400, 648}, {124, 0, 1152, 648}, {-124, 0, 1400, 648}},
      {{1000, 700}, {-76, 26, 1152, 648}, {0, -26, 1152, 700}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visible.x);
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, c.visible);
    auto* screen = h.add<ui::Control>("Screen");
    screen->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    Page p = build_page(screen);
    // Rects are read with no frame in between, so the fit is immediate. At 1000 by 700 the box
    // starts at (1000 - 1152) / 2 = -76 and overflows both sides. The backdrop has no margin there
    // and keeps the box's width, growing only vertically, by 26 at each end.
    ScreenFit::center(p.root, {p.backdrop, p.dim});
    EXPECT_EQ(p.root->rect(), c.root);
    EXPECT_EQ(p.backdrop->rect(), c.backdrop);
    EXPECT_EQ(p.dim->rect(), c.backdrop);
    EXPECT_EQ(p.content->rect(), (Rect2{0, 0, 1152, 648}));  // the layout stays in the box
  }
}

TEST(ScreenFit, FollowsSizeChangesUntilThePageLeaves) {
  test::HeadlessTree h;
  auto* screen = h.add<ui::Control>("Screen");
  screen->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  Page p = build_page(screen);
  ScreenFit::center(p.root, {p.backdrop, p.dim});
  EXPECT_EQ(p.backdrop->rect().size, (Vec2{1152, 648}));

  render::set_canvas_size(h.tree, {1400, 648});
  screen->set_offset(ui::SIDE_RIGHT, 1400 - 1152);  // the screen follows the visible area
  h.frame();
  EXPECT_EQ(p.backdrop->offset(ui::SIDE_LEFT), -124);
  EXPECT_EQ(p.backdrop->rect().size, (Vec2{1400, 648}));

  // A freed bleed control is skipped.
  p.dim->queue_free();
  h.frame();
  render::set_canvas_size(h.tree, {1600, 648});
  h.frame();
  EXPECT_EQ(p.backdrop->offset(ui::SIDE_RIGHT), 224);

  // Closed and opened again: the old watch is gone, a new call sets up one.
  auto kept = screen->remove_child(p.root);
  render::set_canvas_size(h.tree, {1500, 648});
  h.frame();
  screen->add_child(std::move(kept));
  h.frame();
  // A live watch would have refitted this to (1500 - 1152) / 2 = 174. The old 224 shows that it
  // ended with the page's removal.
  EXPECT_EQ(p.backdrop->offset(ui::SIDE_RIGHT), 224);  // no stale listener refits it
  ScreenFit::center(p.root, {p.backdrop});
  EXPECT_EQ(p.backdrop->offset(ui::SIDE_RIGHT), 174);
  h.frame();
  int watches = 0;
  for (auto* n : p.root->get_children()) watches += n->name() == "ScreenFitWatch" ? 1 : 0;
  EXPECT_EQ(watches, 1);
}

TEST(ScreenFit, BeforeTheTreeOnlyTheBoxIsPlaced) {
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {1400, 648});
  auto page = std::make_unique<ui::Control>("Page");
  auto* backdrop = page->make_child<ui::Control>("Backdrop");
  backdrop->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  ScreenFit::center(page.get(), {backdrop});
  // Offsets run from the 0.5 anchors, half the box each way: 1152 / 2 = 576 and 648 / 2 = 324.
  EXPECT_FLOAT_EQ(page->offset(ui::SIDE_LEFT), -576);
  EXPECT_FLOAT_EQ(page->offset(ui::SIDE_BOTTOM), 324);
  EXPECT_FLOAT_EQ(page->anchor(ui::SIDE_RIGHT), 0.5f);
  auto* p = h.root().add_child(std::move(page));
  h.frame();
  render::set_canvas_size(h.tree, {1600, 648});
  h.frame();
  EXPECT_FLOAT_EQ(backdrop->offset(ui::SIDE_LEFT), 0);  // never stretched, never follows
  EXPECT_EQ(p->get_child_count(), 1);
  // A null page must be accepted and do nothing.
  ScreenFit::center(nullptr, {});
}

TEST(ScreenFit, FixedSwitchesTheWindowContentMode) {
  std::vector<render::StretchAspect> seen;
  ScreenFit::fixed(true);  // no window: nothing happens
  ScreenFit::set_aspect_hook([&](render::StretchAspect a) { seen.push_back(a); });
  ScreenFit::fixed(true);
  ScreenFit::fixed(false);
  // The hook holds a reference to the local vector, so it has to be cleared before the test
  // returns.
  ScreenFit::set_aspect_hook(nullptr);
  EXPECT_EQ(seen, (std::vector<render::StretchAspect>{render::StretchAspect::Keep, render::StretchAspect::Expand}));
}

}  // namespace

// The hero page's drawn controls: their clamps, which look they pick without their pictures, and
// that every fallback draws something.
#include <gtest/gtest.h>

#include "headless_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/kit/hero_controls.hpp"

namespace {

using namespace torlune;
using namespace torlune::screens::heroes;

// Commands a control (and its children) draws.
std::size_t drawn(test::HeadlessTree& h, engine::Node& node) {
  // Lets a frame pass in the tree before drawing, then records on a canvas of its own, so the
  // count covers this one draw and not earlier ones.
  h.frame();
  render::RecordingCanvas canvas;
  render::CanvasDrawer drawer;
  drawer.draw(node, canvas);
  return canvas.commands().size();
}

TEST(HeroControls, IconStarsClampAndFallBackToDrawnStars) {
  test::HeadlessTree h;
  EXPECT_EQ(IconStars(9, 70).count(), 5);
  EXPECT_EQ(IconStars(-2, 70).count(), 0);
  // Seven stars are asked for, and the 5 * 2 commands below show that the clamp holds for what is
  // drawn as well as for count().
  auto* five = h.add<IconStars>(7, 70.0f);
  five->band = true;  // no star picture ships: the drawn look, at the icon's bottom
  EXPECT_EQ(five->look(), "drawn");
  EXPECT_EQ(drawn(h, *five), 5u * 2);  // a filled star and its outline each
  auto* none = h.add<IconStars>(0, 70.0f);
  EXPECT_EQ(drawn(h, *none), 0u);
  EXPECT_FLOAT_EQ(IconStars::band_height(70), 15.5f);
}

TEST(HeroControls, StarRowIsAlways26PixelsPerStar) {
  test::HeadlessTree h;
  auto* row = h.add<StarRow>(0, 5);
  // The width follows the second argument, not the first: 5 * 26 = 130 here and 2 * 26 = 52 for
  // StarRow(3, 2). With a first argument of 0 the row still draws two commands for each of its
  // five stars.
  EXPECT_FLOAT_EQ(row->size().x, 130);
  EXPECT_EQ(drawn(h, *row), 5u * 2);
  EXPECT_FLOAT_EQ(StarRow(3, 2).size().x, 52);
}

TEST(HeroControls, ADimArrowStillReportsPressesADisabledOneDoesNot) {
  test::HeadlessTree h;
  auto* arrow = h.add<LevelUpArrow>();
  arrow->set_position({10, 10});
  arrow->set_size({30, 26});
  int presses = 0;
  arrow->pressed.connect(arrow, [&] { ++presses; });
  // Dim and disabled are separate states: a dim arrow is not "on" but must still emit pressed, so
  // that its owner can answer the tap.
  arrow->set_dim(true);
  EXPECT_FALSE(arrow->is_on());
  // The middle of the arrow: 10 + 30 / 2 = 25 and 10 + 26 / 2 = 23.
  h.click({25, 23});
  EXPECT_EQ(presses, 1);
  arrow->set_disabled(true);
  h.click({25, 23});
  EXPECT_EQ(presses, 1);
}

TEST(HeroControls, EveryFallbackDrawsWithoutItsPicture) {
  test::HeadlessTree h;
  std::vector<ui::Control*> controls{
      h.add<PadlockToggle>(true),
      h.add<PadlockToggle>(false),
      h.add<ViewToggle>("grid"),
      h.add<ViewToggle>("detail"),
      h.add<TabIcon>("skill"),
      h.add<TabIcon>("rune"),
      h.add<ElementDot>(engine::Color{1, 0.5f, 0.35f}, "Fire"),
      h.add<ElementDot>(engine::Color{1, 1, 1}, ""),
      h.add<PanelOrnament>(),
      h.add<ExpBar>(),
  };
  for (const char* kind : {"weapon", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring", "bracelet", "ring"}) {
    auto* g = h.add<SlotGlyph>();
    g->kind = kind;
    controls.push_back(g);
  }
  // Each control gets the same 40 by 40 area before it is drawn, and the failure text names the
  // type and node, since one loop covers them all.
  for (ui::Control* c : controls) {
    c->set_size({40, 40});
    EXPECT_GT(drawn(h, *c), 0u) << c->type_name() << " " << c->name();
  }
}

TEST(HeroControls, ExpBarClampsItsFraction) {
  ExpBar bar;
  // Values past either end are pulled to the nearest bound, so 1.7 reads back as 1.0 and -0.2 as
  // 0.0.
  bar.setup(1.7);
  EXPECT_DOUBLE_EQ(bar.fraction(), 1.0);
  bar.setup(-0.2);
  EXPECT_DOUBLE_EQ(bar.fraction(), 0.0);
}

TEST(HeroControls, StageDecorAnimatesEveryElementIncludingUnnamedOnes) {
  test::HeadlessTree h;
  for (const char* element : {"Water", "Fire", "Earth", "Dark", "Wind", "Light", ""}) {
    auto* d = h.add<StageDecor>(engine::Color{0.5f, 0.8f, 1.0f}, element, engine::Vec2{270, 232});
    d->set_size({540, 420});
    const std::size_t first = drawn(h, *d);
    // The comparison is strict: 14 commands would fail, so something must be drawn beyond the 9
    // and 5 counted here.
    EXPECT_GT(first, 9u + 5u) << element;  // glow, floor and particles
  }
}

}  // namespace

// What the boxes and controls draw, read from the recording canvas: flat boxes (fill, borders,
// corners, shadow, margins), nine-slice boxes stretched and tiled, theme lookups, button states,
// range controls and picture placement.
#include <gtest/gtest.h>

#include "render/image.hpp"
#include "render/recording_canvas.hpp"
#include "render/texture.hpp"
#include "ui/button.hpp"
#include "ui/check_box.hpp"
#include "ui/h_slider.hpp"
#include "ui/panel.hpp"
#include "ui/panel_container.hpp"
#include "ui/progress_bar.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/style_box_texture.hpp"
#include "ui/texture_button.hpp"
#include "ui/texture_rect.hpp"
#include "ui/theme.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

using engine::Rect2;
using engine::Vec2;
using render::DrawKind;
using render::RecordingCanvas;
using test::UiHarness;

render::TexturePtr texture(int w, int h) { return render::Texture::from_image(render::Image(w, h), "test"); }

// Bounds of every vertex of the triangle commands.
Rect2 triangle_bounds(const RecordingCanvas& rec) {
  // The first vertex seeds an empty rectangle at its own place; starting from the default one
  // would pull the origin into the bounds. A recording with no vertices answers that default
  // rectangle.
  Rect2 b;
  bool first = true;
  for (const auto& c : rec.commands())
    for (const auto& v : c.vertices) {
      if (first) b = {v.pos, {}};
      else b = b.expand_to(v.pos);
      first = false;
    }
  return b;
}

// Only the left and top borders are set, so the margins taken from them differ by side. The bounds
// check proves that borders are drawn inward: the 4 and 2 units do not widen the box.
TEST(StyleBoxes, FlatBoxStaysInsideItsRectAndBordersAreTheDefaultMargins) {
  StyleBoxFlat box;
  box.bg_color = Color{0.1f, 0.2f, 0.3f, 1};
  box.border_width[SIDE_LEFT] = 4;
  box.border_width[SIDE_TOP] = 2;
  box.border_color = Color{1, 0, 0, 1};
  box.set_corner_radius_all(10);
  box.anti_aliased = false;
  RecordingCanvas rec;
  box.draw(rec, {10, 20, 100, 50});
  ASSERT_EQ(rec.commands().size(), 1u);
  EXPECT_TRUE(triangle_bounds(rec).is_equal_approx({10, 20, 100, 50}, 0.01f));
  int red = 0, fill = 0;
  for (const auto& v : rec.commands()[0].vertices) {
    red += v.color == box.border_color;
    fill += v.color == box.bg_color;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(fill, 0);
  EXPECT_EQ(box.content_margin(SIDE_LEFT), 4);
  EXPECT_EQ(box.content_margin(SIDE_RIGHT), 0);
  box.set_content_margin(SIDE_RIGHT, 12);
  // Left 4 from the border plus right 12 set by hand makes 16; top 2 plus bottom 0 makes 2.
  EXPECT_EQ(box.minimum_size(), (Vec2{16, 2}));
  // The content starts after the left and top margins, at (4, 2), and keeps 100 - 16 = 84 by 50 -
  // 2 = 48.
  EXPECT_EQ(box.content_rect({0, 0, 100, 50}), (Rect2{4, 2, 84, 48}));
}

TEST(StyleBoxes, CornerRadiiShrinkToFitAndShadowAndExpandGrowTheDrawing) {
  // Radii of 100 cannot fit a 40 by 20 box. Unless they are cut to 10, the arcs would leave the
  // rectangle, which the four bounds checks below would catch.
  const float huge[4] = {100, 100, 100, 100};
  auto pts = StyleBoxFlat::rounded_outline({0, 0, 40, 20}, huge, 4);
  for (auto p : pts) {
    EXPECT_GE(p.x, -0.001f);
    EXPECT_LE(p.x, 40.001f);
    EXPECT_GE(p.y, -0.001f);
    EXPECT_LE(p.y, 20.001f);
  }
  // A pill: the radius becomes half the height; the left end is a half circle.
  auto left = *std::min_element(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
  // The leftmost point of the half circle sits at mid height, 20 / 2 = 10.
  EXPECT_NEAR(left.y, 10, 0.5f);

  StyleBoxFlat box;
  box.anti_aliased = false;
  box.shadow_size = 6;
  box.shadow_offset = {0, 4};
  box.set_expand_margin_all(3);
  RecordingCanvas rec;
  box.draw(rec, {20, 20, 50, 50});
  Rect2 b = triangle_bounds(rec);
  // Leftwards the expand margin of 3 and the shadow of 6 add up, giving 11; the shadow offset has
  // no x part.
  EXPECT_NEAR(b.position.x, 20 - 3 - 6, 0.6f);
  // The box ends at 20 + 50 = 70; downwards the offset of 4 joins the margin and the shadow,
  // giving 83.
  EXPECT_NEAR(b.end().y, 70 + 3 + 4 + 6, 0.6f);
}

TEST(StyleBoxes, TextureBoxStretchesAsNineSliceOrTilesItsEdges) {
  StyleBoxTexture box;
  box.texture = texture(30, 30);
  box.set_texture_margin_all(10);
  RecordingCanvas rec;
  box.draw(rec, {0, 0, 100, 60});
  ASSERT_EQ(rec.commands().size(), 1u);
  EXPECT_EQ(rec.commands()[0].kind, DrawKind::NineSliceBox);
  EXPECT_EQ(rec.commands()[0].nine.left, 10);
  // No content margin was set, so the texture margin of 10 stands in for it.
  EXPECT_EQ(box.content_margin(SIDE_TOP), 10);

  // Only the horizontal axis changes to tiling. The vertical one keeps stretching, which is why
  // the side edges stay single pieces in the count below.
  box.h_stretch = AxisStretch::Tile;
  box.draw_center = false;
  RecordingCanvas tiled;
  box.draw(tiled, {0, 0, 100, 60});
  // Top and bottom edges 80 wide in tiles of 10: 8 each; left and right edges stretched: 1 each;
  // 4 corners; no centre.
  EXPECT_EQ(tiled.commands().size(), 8u + 8u + 2u + 4u);
  for (const auto& c : tiled.commands()) {
    EXPECT_EQ(c.kind, DrawKind::TextureRect);
    EXPECT_LE(c.rect.size.x, 80.01f);
  }
}

// Top carries the outer theme and Mid the inner one. The button sits under Mid and sees both,
// while the check box sits directly under Top and sees only the outer. The lookups then go from
// theme to override to type variation.
TEST(Themes, NearestThemeWinsOverridesWinOverThemesAndTypesFallBack) {
  UiHarness h;
  auto outer = std::make_shared<Theme>();
  outer->set_color("font_color", "Button", Color{1, 0, 0, 1});
  outer->set_constant("h_separation", "Button", 11);
  auto inner = std::make_shared<Theme>();
  inner->set_color("font_color", "Button", Color{0, 1, 0, 1});
  auto* top = h.make<Control>("Top");
  top->set_theme(outer);
  auto* mid = top->make_child<Control>("Mid");
  mid->set_theme(inner);
  auto* b = mid->make_child<Button>("B");
  auto* cb = top->make_child<CheckBox>("Check");
  EXPECT_EQ(b->get_theme_color("font_color"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(b->get_theme_constant("h_separation"), 11) << "missing in the nearest theme: the next one up";
  EXPECT_EQ(cb->get_theme_color("font_color"), (Color{1, 0, 0, 1})) << "CheckBox falls back to Button items";
  b->add_theme_color_override("font_color", Color{0, 0, 1, 1});
  EXPECT_EQ(b->get_theme_color("font_color"), (Color{0, 0, 1, 1}));
  b->set_theme_type_variation("DangerButton");
  // The item is added after the theme is already in use, so the lookup below also shows that later
  // changes to a theme are seen.
  inner->set_color("font_color", "DangerButton", Color{1, 1, 0, 1});
  // The blue override would beat any theme item, so it has to go before the variation can show.
  // The inner theme then holds both a green Button and a yellow DangerButton colour, and yellow
  // wins.
  b->remove_theme_overrides();
  EXPECT_EQ(b->get_theme_color("font_color"), (Color{1, 1, 0, 1})) << "a variation comes before the class";
  EXPECT_NE(b->get_theme_stylebox("pressed"), nullptr) << "the default theme fills the gaps";
}

// Walks one button through its states in an order where each step builds on the last: hover,
// press, toggled on under the pointer, disabled, flat.
TEST(Buttons, EachStateDrawsItsBoxAndFlatDrawsNone) {
  UiHarness h;
  auto* b = h.make<Button>("Fight");
  b->set_rect({100, 100, 160, 48});
  StyleBoxPtr boxes[5];
  const char* names[5] = {"normal", "hover", "pressed", "hover_pressed", "disabled"};
  for (int i = 0; i < 5; ++i) {
    // Each state gets its own red, 0.1 for normal up to 0.5 for disabled, so a recorded colour
    // tells which box was drawn.
    auto box = StyleBoxFlat::make(Color{0.1f * float(i + 1), 0, 0, 1});
    box->anti_aliased = false;
    b->add_theme_stylebox_override(names[i], box);
    boxes[i] = box;
  }
  h.settle();
  // Takes the first vertex colour of the first untextured triangles, which skips textured drawing.
  // Transparent means that no such command was recorded.
  auto first_color = [&] {
    auto rec = h.record();
    for (const auto& c : rec->commands())
      if (c.kind == DrawKind::Triangles && !c.texture) return c.vertices.at(0).color;
    return Color::transparent();
  };
  EXPECT_EQ(first_color(), (Color{0.1f, 0, 0, 1}));
  h.move_to(UiHarness::center(b));
  EXPECT_EQ(b->current_box(), boxes[1]);
  EXPECT_EQ(first_color(), (Color{0.2f, 0, 0, 1}));
  h.press(UiHarness::center(b));
  EXPECT_EQ(b->current_box(), boxes[2]);
  h.release(UiHarness::center(b));
  b->set_toggle_mode(true);
  // The click switches the toggle on and leaves the pointer over the button, which together select
  // hover_pressed rather than pressed.
  h.click(UiHarness::center(b));
  EXPECT_EQ(b->current_box(), boxes[3]);
  b->set_disabled(true);
  // Disabled wins although the button is still toggled on and under the pointer.
  EXPECT_EQ(b->current_box(), boxes[4]);
  b->set_flat(true);
  EXPECT_EQ(first_color(), Color::transparent()) << "a flat button draws only its text";
}

TEST(Ranges, SliderDragsFromZeroToHundredInStepsAndReportsTheEnd) {
  UiHarness h;
  auto* s = h.make<HSlider>("Volume");
  s->set_rect({100, 100, 220, 20});
  // The radius insets the track by 10 at each end: it runs from 100 + 10 = 110 for 220 - 20 = 200
  // units.
  s->add_theme_constant_override("grabber_radius", 10);
  std::vector<double> values;
  std::vector<bool> ended;
  s->value_changed.connect([&](double v) { values.push_back(v); });
  s->drag_ended.connect([&](bool changed) { ended.push_back(changed); });
  h.settle();
  // The usable track is 200 px from x 110: 2 px per step.
  h.press({110 + 101.2f, 110});
  EXPECT_DOUBLE_EQ(s->value(), 51) << "50.6 snaps to the step";
  // The pointer is now far past the track's end at 310, so the value is held at the maximum; the
  // move to x 0 does the same at the minimum.
  h.move_to({400, 110});
  EXPECT_DOUBLE_EQ(s->value(), 100);
  h.move_to({0, 110});
  h.release({0, 110});
  EXPECT_DOUBLE_EQ(s->value(), 0);
  // One entry for each change: the release at the place of the last move adds none.
  EXPECT_EQ(values, (std::vector<double>{51, 100, 0}));
  // The drag went through 51 and 100, so it counts as a change although it finishes at 0.
  EXPECT_EQ(ended, (std::vector<bool>{true}));
  h.click({110, 110});
  EXPECT_EQ(ended, (std::vector<bool>{true, false})) << "a click that changes nothing says so";
  // Setting the value from code snaps to the step just as dragging does: 33.4 becomes 33.
  s->set_value(33.4);
  EXPECT_DOUBLE_EQ(s->value(), 33);
  // Measured from the slider's own left edge: the inset of 10 plus 33 percent of the 200 unit
  // track.
  EXPECT_FLOAT_EQ(s->grabber_x(), 10 + 66);
}

TEST(Ranges, ProgressFillCoversTheValuesShare) {
  UiHarness h;
  auto* p = h.make<ProgressBar>();
  p->set_rect({0, 0, 200, 12});
  p->set_max(8);
  p->set_step(0);
  p->set_value(3);
  // 3 of 8 is 0.375, and 0.375 of 200 is 75.
  EXPECT_EQ(p->fill_rect(), (Rect2{0, 0, 75, 12}));
  // Values outside the range are held to it: 99 fills the whole width and -1 leaves it empty.
  p->set_value(99);
  EXPECT_EQ(p->fill_rect().size.x, 200);
  p->set_value(-1);
  EXPECT_EQ(p->fill_rect().size.x, 0);
}

TEST(Pictures, StretchModesPlaceThePicture) {
  // dst is where the picture lands in the control, src the part of the texture shown there.
  // Centred scales by the smaller ratio, min(2, 4) = 2, giving 200 by 100 at y 50. Covered scales
  // by the larger, 4, so 200 / 4 = 50 texels of width remain, cut from x 25. KeepCentered does not
  // scale: (200 - 100) / 2 = 50 and (200 - 50) / 2 = 75.
  struct Case {
    StretchMode mode;
    Rect2 dst, src;
  };
  // A 100x50 picture in a 200x200 rectangle.
  const Case cases[] = {
      {StretchMode::Scale, {0, 0, 200, 200}, {0, 0, 100, 50}},
      {StretchMode::KeepAspectCentered, {0, 50, 200, 100}, {0, 0, 100, 50}},
      {StretchMode::KeepAspectCovered, {0, 0, 200, 200}, {25, 0, 50, 50}},
      {StretchMode::KeepCentered, {50, 75, 100, 50}, {0, 0, 100, 50}},
      {StretchMode::Tile, {0, 0, 200, 200}, {0, 0, 100, 50}},
  };
  for (const auto& c : cases) {
    UiHarness h;
    auto* t = h.make<TextureRect>(texture(100, 50));
    t->set_expand(true);
    t->set_stretch_mode(c.mode);
    t->set_rect({0, 0, 200, 200});
    auto p = t->placement();
    EXPECT_EQ(p.dst, c.dst) << int(c.mode);
    EXPECT_EQ(p.src, c.src) << int(c.mode);
  }
  UiHarness h;
  // No expand and no rectangle this time, so the size comes from the picture alone.
  auto* t = h.make<TextureRect>(texture(100, 50));
  EXPECT_EQ(t->size(), (Vec2{100, 50})) << "without expand the picture's size is the minimum";
  t->set_flip_h(true);
  h.settle();
  auto rec = h.record();
  auto cmds = rec->commands();
  ASSERT_FALSE(cmds.empty());
  EXPECT_LT(cmds.back().src.size.x, 0) << "a flip mirrors the source";
  t->set_texture(nullptr);
  h.settle();
  EXPECT_TRUE(h.record()->commands().empty()) << "a missing picture draws nothing";
}

}  // namespace
}  // namespace torlune::ui

namespace torlune::ui {
namespace {

// A box style of a screen's own (the kit's high-resolution frames work this way).
class RingBox : public StyleBox {
 public:
  // Mutable because _draw is const yet has to note the rectangle it was handed.
  mutable std::vector<Rect2> drawn;

 protected:
  // The same margin for whichever side is asked, used while no content margin is set.
  float default_margin(int) const override { return 5; }
  void _draw(render::Canvas& canvas, const Rect2& rect) const override {
    drawn.push_back(rect);
    canvas.draw_rect(rect, Color::white(), false, 2);
  }
};

TEST(StyleBoxes, CustomBoxStylesPlugIntoThemesAndContainers) {
  UiHarness h;
  auto ring = std::make_shared<RingBox>();
  ring->set_expand_margin_all(2);
  auto theme = std::make_shared<Theme>();
  theme->set_stylebox("panel", "PanelContainer", ring);
  auto* p = h.make<PanelContainer>();
  p->set_theme(theme);
  auto* child = p->make_child<Control>();
  child->set_custom_minimum_size({20, 10});
  p->set_position({100, 100});
  h.settle();
  // The recording itself is thrown away; the call is made so that _draw runs and fills the list
  // checked below.
  h.record();
  // The child's 20 by 10 plus 5 on each side makes 30 by 20.
  EXPECT_EQ(p->size(), (Vec2{30, 20})) << "the box's margins count in the minimum";
  EXPECT_EQ(child->rect(), (Rect2{5, 5, 20, 10}));
  ASSERT_FALSE(ring->drawn.empty());
  // In the panel's own units, so its position of (100, 100) does not show: 2 is added on each
  // side, making 34 by 24. The size checked above stays 30 by 20, so expand margins do not affect
  // layout.
  EXPECT_EQ(ring->drawn.back(), (Rect2{-2, -2, 34, 24})) << "drawn grown by the expand margins";
}

TEST(Buttons, TextureButtonFallsBackToTheNormalPicture) {
  UiHarness h;
  // All three have the same size and differ only as objects, so the checks compare which texture
  // is chosen.
  auto normal = texture(40, 20), hover = texture(40, 20), pressed = texture(40, 20);
  auto* b = h.make<TextureButton>();
  b->set_texture_normal(normal);
  b->set_texture_hover(hover);
  b->set_position({10, 10});
  h.settle();
  EXPECT_EQ(b->size(), (Vec2{40, 20}));
  EXPECT_EQ(b->current_texture(), normal);
  h.move_to({20, 20});
  EXPECT_EQ(b->current_texture(), hover);
  h.press({20, 20});
  EXPECT_EQ(b->current_texture(), hover) << "no pressed picture: the hover one";
  // Set while the button is held down, and taken up at once without a new press.
  b->set_texture_pressed(pressed);
  EXPECT_EQ(b->current_texture(), pressed);
  h.release({20, 20});
  b->set_disabled(true);
  // No disabled picture was set, so the normal one shows, even with the pointer still over the
  // button.
  EXPECT_EQ(b->current_texture(), normal);
}

}  // namespace
}  // namespace torlune::ui

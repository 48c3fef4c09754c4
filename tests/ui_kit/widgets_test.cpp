// The high-resolution box, the drawn small controls, art buttons and the running light.
#include <gtest/gtest.h>

#include <cmath>

#include "kit_fixtures.hpp"
#include "render/canvas_queries.hpp"
#include "render/recording_canvas.hpp"
#include "ui/ui_harness.hpp"
#include "ui_kit/art_button.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/hi_res_box.hpp"
#include "ui_kit/home_medallion.hpp"
#include "ui_kit/running_light.hpp"
#include "ui_kit/status_light.hpp"
#include "ui_kit/tick.hpp"
#include "ui_kit/ui_kit.hpp"

namespace {

using namespace torlune;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using render::DrawKind;
using ui_kit::HiResBox;
using ui_kit::UIKit;

// The pixels are all opaque white, since the tests look only at a texture's size and identity. The
// size is in art pixels, which HiResBox puts on screen at half scale.
render::TexturePtr picture(int w, int h) {
  return render::Texture::from_image(render::Image(w, h, render::Rgba8{255, 255, 255, 255}));
}

// The returned pointers lead into the recorded canvas, so the canvas is handed to the caller
// through keep and the commands can be read only while keep holds it. Calling again with the same
// keep replaces the recording and leaves the earlier pointers dangling.
std::vector<const render::DrawCommand*> drawn(test::UiHarness& h, DrawKind kind,
                                              std::unique_ptr<render::RecordingCanvas>& keep) {
  keep = h.record();
  return test::commands_of(*keep, kind);
}

// --- HiResBox -----------------------------------------------------------------------------------

TEST(HiResBox, CellsOfTheNineSlice) {
  // 2x art of 200 x 100 with 40 / 20 art-pixel margins: 20 / 10 on screen.
  auto box = HiResBox::make(picture(200, 100), 40, 20);
  // dst lists the expected cells row by row, and cells without area are left out, so the four
  // cases give 9, 9, 6 and 4 cells. Side margins of 20 + 20 do not fit into a width of 30, so each
  // shrinks to 20 * 30 / 40 = 15 and nothing is left for the middle. At 10 x 8 the same rule works
  // on each axis by itself: 20 * 10 / 40 = 5 across and 10 * 8 / 20 = 4 down.
  struct Case {
    Rect2 rect;
    std::vector<Rect2> dst;
  } cases[] = {
      // Exactly half the art: every cell is half its art region.
      {{0, 0, 100, 50},
       {{0, 0, 20, 10}, {20, 0, 60, 10}, {80, 0, 20, 10},
        {0, 10, 20, 30}, {20, 10, 60, 30}, {80, 10, 20, 30},
        {0, 40, 20, 10}, {20, 40, 60, 10}, {80, 40, 20, 10}}},
      // Wider: the middle column stretches, the corners keep their size.
      {{10, 5, 300, 50},
       {{10, 5, 20, 10}, {30, 5, 260, 10}, {290, 5, 20, 10},
        {10, 15, 20, 30}, {30, 15, 260, 30}, {290, 15, 20, 30},
        {10, 45, 20, 10}, {30, 45, 260, 10}, {290, 45, 20, 10}}},
      // Narrower than the two side margins: both squeezed in proportion, no middle column.
      {{0, 0, 30, 50},
       {{0, 0, 15, 10}, {15, 0, 15, 10},
        {0, 10, 15, 30}, {15, 10, 15, 30},
        {0, 40, 15, 10}, {15, 40, 15, 10}}},
      // Squeezed on both axes.
      {{0, 0, 10, 8},
       {{0, 0, 5, 4}, {5, 0, 5, 4}, {0, 4, 5, 4}, {5, 4, 5, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.size.x << "x" << c.rect.size.y);
    const auto cells = box->cells(c.rect);
    // The loop uses one index for both vectors, so a differing count has to stop the test here,
    // before dst is read past its end.
    ASSERT_EQ(cells.size(), c.dst.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_NEAR(cells[i].dst.position.x, c.dst[i].position.x, 1e-4f) << i;
      EXPECT_NEAR(cells[i].dst.position.y, c.dst[i].position.y, 1e-4f) << i;
      EXPECT_NEAR(cells[i].dst.size.x, c.dst[i].size.x, 1e-4f) << i;
      EXPECT_NEAR(cells[i].dst.size.y, c.dst[i].size.y, 1e-4f) << i;
    }
  }
  // Source regions: the art cut at its margins.
  const auto half = box->cells({0, 0, 100, 50});
  // With all nine cells present, 0 is the top left corner, 4 the centre and 8 the bottom right
  // corner. The centre's source is what the margins leave of the art: 200 - 2 * 40 = 120 by 100 -
  // 2 * 20 = 60, starting at (40, 20).
  EXPECT_EQ(half[0].src, (Rect2{0, 0, 40, 20}));
  EXPECT_EQ(half[4].src, (Rect2{40, 20, 120, 60}));
  EXPECT_EQ(half[8].src, (Rect2{160, 80, 40, 20}));
  for (const auto& cell : half) {
    EXPECT_FLOAT_EQ(cell.src.size.x, cell.dst.size.x * 2);  // nothing stretched
    EXPECT_FLOAT_EQ(cell.src.size.y, cell.dst.size.y * 2);
  }
}

// At 30 wide the middle column is gone, so two columns of three rows make six commands. The tint
// has channels above 1, and they must reach the commands unclamped.
TEST(HiResBox, DrawsEachCellAsARegionWithItsTint) {
  auto tex = picture(200, 100);
  auto box = HiResBox::make(tex, 40, 20);
  box->modulate_color = {1.2f, 1.1f, 1, 0.5f};
  render::RecordingCanvas rec;
  box->draw(rec, {0, 0, 30, 50});
  ASSERT_EQ(rec.commands().size(), 6u);
  for (const auto& cmd : rec.commands()) {
    EXPECT_EQ(cmd.kind, DrawKind::TextureRect);
    EXPECT_EQ(cmd.texture, tex);
    EXPECT_FLOAT_EQ(cmd.color.r, 1.2f);
    EXPECT_FLOAT_EQ(cmd.color.a, 0.5f);
  }
  // Alpha 0: whatever is drawn shows nothing.
  box->modulate_color = {1, 1, 1, 0};
  render::RecordingCanvas hidden;
  box->draw(hidden, {0, 0, 100, 50});
  for (const auto& cmd : hidden.commands()) EXPECT_EQ(cmd.final_color().a, 0);
}

// One canvas serves both draws, which works because the first has to leave it empty. Content
// margins count without any art: 7 on each side gives 7 + 7 = 14 both ways. The second box has a
// texture but a rectangle of no width. The last check pins that margins keeps the number passed
// in, not the halved screen size.
TEST(HiResBox, WithoutTextureOrAreaDrawsNothingButKeepsContentMargins) {
  auto none = HiResBox::make(nullptr, 40, 20);
  none->set_content_margin_all(7);
  render::RecordingCanvas rec;
  none->draw(rec, {0, 0, 100, 50});
  EXPECT_TRUE(rec.commands().empty());
  EXPECT_EQ(none->minimum_size(), (Vec2{14, 14}));
  auto box = HiResBox::make(picture(20, 20), 4, 4);
  box->draw(rec, {0, 0, 0, 50});
  EXPECT_TRUE(rec.commands().empty());
  EXPECT_FLOAT_EQ(HiResBox::make(nullptr, 108, 108, 2)->margins[3], 108);
}

// --- CloseButton, StatusLight, Tick -------------------------------------------------------------

TEST(CloseButton, EasesHoverAndDrawsTheCross) {
  test::UiHarness h;
  auto* b = h.make<ui_kit::CloseButton>();
  b->set_position({100, 100});
  h.settle();
  EXPECT_EQ(b->size(), (Vec2{40, 40}));
  EXPECT_EQ(b->focus_mode(), ui::FocusMode::None);
  // This is the middle of the 40 x 40 button placed at (100, 100). Hover climbs evenly and takes
  // 0.125 s for the full way, so 0.0625 s gives 0.5. Another 0.1 s would overshoot, and the value
  // stops at 1.
  h.move_to({120, 120});
  h.advance(0.0625);
  EXPECT_NEAR(b->hover(), 0.5f, 1e-4f);
  h.advance(0.1);
  EXPECT_FLOAT_EQ(b->hover(), 1.0f);

  std::unique_ptr<render::RecordingCanvas> rec;
  auto lines = drawn(h, DrawKind::Line, rec);
  ASSERT_EQ(lines.size(), 4u);
  // At full hover the button is drawn 8 % larger, 43.2 instead of 40, while its size stays the
  // same. Each stroke then spans 2 * 0.17 * 43.2 = 14.688 across. The two strokes lean opposite
  // ways, hence the absolute value. Both ink strokes come before both gold ones, which leaves an
  // ink edge of (5 - 2.6) / 2 = 1.2 on each side of the gold.
  const float side = 40 * 1.08f;
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(lines[i]->width, i < 2 ? 5.0f : 2.6f);
    EXPECT_EQ(lines[i]->color, i < 2 ? UIKit::INK : UIKit::GOLD);
    EXPECT_TRUE(lines[i]->antialiased);
    EXPECT_NEAR(std::abs(lines[i]->points[1].x - lines[i]->points[0].x), 2 * 0.17f * side, 1e-3f);
  }
  // The stand-in base swells with the hover too.
  auto circles = test::commands_of(*rec, DrawKind::Circle);
  ASSERT_FALSE(circles.empty());
  EXPECT_NEAR(circles[1]->radius(), side / 2, 1e-3f);

  h.move_to({10, 10});
  // 0.025 s of the 0.125 s fade takes away 0.2, so hover goes from 1 to 0.8.
  h.advance(0.025);
  EXPECT_NEAR(b->hover(), 0.8f, 1e-4f);  // reverses from where it stood

  int presses = 0;
  b->pressed.connect(b, [&] { ++presses; });
  h.click({120, 120});
  EXPECT_EQ(presses, 1);
}

TEST(CloseButton, UsesTheRoundBasePictureWhenProvided) {
  test::ProvidedArt art;
  // The picture has to be provided before the button is made and drawn. The pointer is not over
  // the button, so the picture fills the plain 40 x 40 without the hover swell.
  auto base = art.add(UIKit::ROUND_BASE, 64, 64);
  test::UiHarness h;
  h.make<ui_kit::CloseButton>();
  h.settle();
  auto rec = h.record();
  auto pics = test::commands_of(*rec, DrawKind::TextureRect);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_EQ(pics[0]->texture, base);
  EXPECT_EQ(pics[0]->rect, (Rect2{0, 0, 40, 40}));
}

TEST(StatusLight, PulsingDiscs) {
  test::UiHarness h;
  auto* lamp = h.make<ui_kit::StatusLight>();
  lamp->set_size({40, 30});
  lamp->set_light_color({1, 0.2f, 0.2f, 1});
  h.advance(0.5);
  // The expected value comes from the lamp's own clock, so it holds however many frames the
  // harness has run. The pulse swings between 0.6 and 1.0, and one swing takes 2 * pi / 2.2, about
  // 2.86 s.
  const float pulse = 0.8f + 0.2f * std::sin(2.2f * float(lamp->seconds()));
  EXPECT_NEAR(lamp->pulse(), pulse, 1e-5f);
  auto rec = h.record();
  auto discs = test::commands_of(*rec, DrawKind::Circle);
  ASSERT_EQ(discs.size(), 4u);
  // All radii are fractions of 30: 15, 9, 7.2 and 3.3, drawn from the largest to the smallest. The
  // last disc sits up and left of the middle (20, 15), at (18.2, 12.9).
  const float hh = 30;
  EXPECT_FLOAT_EQ(discs[0]->radius(), hh / 2);
  EXPECT_NEAR(discs[0]->color.a, 0.16f * pulse, 1e-4f);
  EXPECT_FLOAT_EQ(discs[1]->radius(), 0.3f * hh);
  EXPECT_FLOAT_EQ(discs[2]->radius(), 0.24f * hh);
  EXPECT_NEAR(discs[2]->color.r, 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(discs[3]->radius(), 0.11f * hh);
  EXPECT_NEAR(discs[3]->center.x, 20 - 0.06f * hh, 1e-4f);
  EXPECT_NEAR(discs[3]->center.y, 15 - 0.07f * hh, 1e-4f);
  EXPECT_EQ(lamp->mouse_filter(), ui::MouseFilter::Ignore);
  // Redrawn every frame: the halo follows the pulse.
  h.advance(0.7);
  // The second recording gets its own variable because discs still points into rec. With the clock
  // at 0.5 and then 1.2 the pulse falls from about 0.98 to 0.90, far enough apart for the halo's
  // alpha to differ.
  auto later = h.record();
  EXPECT_NE(test::commands_of(*later, DrawKind::Circle)[0]->color.a, discs[0]->color.a);
}

// Offsets are measured from the middle (25, 15) in units of the height 30, not the width. That
// puts the start at x 16.6, the low corner at y 21 (y grows downwards) and the tip at (34, 8.4).
// The gold line lies over a wider ink line, which shows (6 - 3.4) / 2 = 1.3 on each side.
TEST(Tick, ThreePointsInInkThenGold) {
  test::UiHarness h;
  auto* t = h.make<ui_kit::Tick>();
  t->set_size({50, 30});
  h.settle();
  auto rec = h.record();
  auto lines = test::commands_of(*rec, DrawKind::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0]->width, 6);
  EXPECT_FLOAT_EQ(lines[1]->width, 3.4f);
  EXPECT_EQ(lines[1]->color, UIKit::GOLD);
  ASSERT_EQ(lines[1]->points.size(), 3u);
  EXPECT_NEAR(lines[1]->points[0].x, 25 - 0.28f * 30, 1e-4f);
  EXPECT_NEAR(lines[1]->points[1].y, 15 + 0.2f * 30, 1e-4f);
  EXPECT_NEAR(lines[1]->points[2].x, 25 + 0.3f * 30, 1e-4f);
  EXPECT_NEAR(lines[1]->points[2].y, 15 - 0.22f * 30, 1e-4f);
}

// --- ArtButton and medallions -------------------------------------------------------------------

TEST(ArtButton, SwellsUnderThePointerAndShrinksWhileHeld) {
  test::UiHarness h;
  auto* b = h.make<ui_kit::ArtButton>();
  b->set_rect({0, 0, 100, 80});
  b->set_art(picture(64, 64));
  b->art_fraction = 0.7f;
  h.settle();
  // The picture is a square measured on the shorter side: 80 * 0.7 = 56, which leaves 12 above and
  // below it.
  const float rest = 80 * 0.7f;
  EXPECT_FLOAT_EQ(b->art_rect().size.x, rest);
  EXPECT_FLOAT_EQ(b->art_rect().position.y, (80 - rest) / 2);

  h.move_to({50, 40});
  h.advance(0.2);
  EXPECT_FLOAT_EQ(b->hover(), 1);
  // The swell gives 56 * 1.07 = 59.92. Centred that would start at y 10.04, and the lift of 2
  // brings it to 8.04.
  EXPECT_NEAR(b->art_rect().size.x, rest * 1.07f, 1e-3f);
  EXPECT_NEAR(b->art_rect().position.y, (80 - rest * 1.07f) / 2 - 2, 1e-3f);  // lifted

  h.press({50, 40});
  // Press jumps to 1 and back to 0 with no time passing, unlike hover, so no advance is needed
  // around these checks.
  EXPECT_FLOAT_EQ(b->press(), 1);
  // The two amounts add up, 1 + 0.07 - 0.06 = 1.01, for a size of 56.56. Multiplying 1.07 by 0.94
  // would give about 56.33, which the tolerance tells apart.
  EXPECT_NEAR(b->art_rect().size.x, rest * 1.01f, 1e-3f);  // 7 % up, 6 % down
  auto rec = h.record();
  auto pics = test::commands_of(*rec, DrawKind::TextureRect);
  ASSERT_EQ(pics.size(), 2u);
  EXPECT_FLOAT_EQ(pics[0]->rect.position.y, pics[1]->rect.position.y + 3);  // shadow 3 px down
  EXPECT_EQ(pics[0]->color, (Color{0, 0, 0, 0.35f}));
  EXPECT_FLOAT_EQ(pics[1]->color.r, 1.2f);
  h.release({50, 40});
  EXPECT_FLOAT_EQ(b->press(), 0);

  // Out and in again quickly: the easing reverses from the current amount.
  h.move_to({300, 300});
  // Leaving for 0.05 s of the 0.125 s fade takes hover from 1 to 0.6, and 0.025 s back inside adds
  // 0.2 again.
  h.advance(0.05);
  EXPECT_NEAR(b->hover(), 0.6f, 1e-4f);
  h.move_to({50, 40});
  h.advance(0.025);
  EXPECT_NEAR(b->hover(), 0.8f, 1e-4f);
}

TEST(ArtButton, WithoutAPictureDrawsNothingButStillPresses) {
  test::UiHarness h;
  auto* b = h.make<ui_kit::ArtButton>();
  b->set_rect({0, 0, 78, 78});
  h.settle();
  int presses = 0;
  b->pressed.connect(b, [&] { ++presses; });
  h.click({39, 39});
  EXPECT_EQ(presses, 1);
  auto rec = h.record();
  EXPECT_TRUE(rec->commands().empty());
}

TEST(Medallions, PictureSizeAndStandIn) {
  test::UiHarness h;
  auto* back = h.make<ui_kit::BackMedallion>();
  auto* home = h.make<ui_kit::HomeMedallion>();
  h.settle();
  EXPECT_EQ(back->custom_minimum_size(), (Vec2{78, 78}));
  EXPECT_FLOAT_EQ(home->art_fraction, 0.7f);
  EXPECT_EQ(back->art, nullptr);  // the picture is not shipped
  // The drawn stand-in fills the same square as the picture would.
  auto rec = h.record();
  auto circles = test::commands_of(*rec, DrawKind::Circle);
  ASSERT_FALSE(circles.empty());
  EXPECT_NEAR(circles[1]->radius(), 78 * 0.7f / 2, 1e-3f);

  test::ProvidedArt art;
  // The first two medallions were made before this picture was provided. The one made after it
  // holds the picture straight away, before any frame runs.
  auto pic = art.add(ui_kit::BackMedallion::ART, 128, 128);
  auto* with_art = h.make<ui_kit::BackMedallion>();
  EXPECT_EQ(with_art->art, pic);
}

// --- RunningLight -------------------------------------------------------------------------------

TEST(RunningLight, PathAroundThePill) {
  test::UiHarness h;
  auto* button = h.make<ui::Control>();
  button->set_rect({0, 0, 236, 70});
  auto* light = button->make_child<ui_kit::RunningLight>();
  h.settle();
  EXPECT_EQ(light->size(), (Vec2{236, 70}));
  // The path is a pill inside the button: two straights joined by two half circles. The radius is
  // 35 - 7 = 28. The ends are inset by 1.6 * 7 = 11.2, so a straight is 236 - 2 * (11.2 + 28) =
  // 157.6 and a lap 2 * 157.6 + 2 * pi * 28, about 491.1.
  const auto p = light->path();
  EXPECT_NEAR(p.straight, 157.6f, 1e-3f);
  EXPECT_NEAR(p.radius, 28, 1e-4f);
  const float inset = 7;
  // t is a fraction of the lap, counted from the middle of the top edge. The long expressions are
  // distances along the path divided by the lap. The right extreme lies half a straight and a
  // quarter circle on, (78.8 + 43.98) / 491.1 = 0.25, and the left extreme comes out at 0.75.
  struct Case {
    double t;
    Vec2 at;
  } cases[] = {
      {0.0, {118, inset}},                                  // middle of the top edge
      {1.0, {118, inset}},                                  // whole laps wrap
      {-1.0, {118, inset}},
      {(p.straight / 2) / p.lap, {1.6f * inset + 28 + p.straight, inset}},  // top-right end
      {(p.straight / 2 + p.radius * std::numbers::pi / 2) / p.lap, {236 - 1.6f * inset, 35}},  // right extreme
      {0.5, {118, 70 - inset}},                             // middle of the bottom edge
      {(p.straight * 1.5 + p.radius * std::numbers::pi * 1.5) / p.lap, {1.6f * inset, 35}},  // left extreme
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    const Vec2 at = light->path_point(c.t);
    EXPECT_NEAR(at.x, c.at.x, 1e-2f);
    EXPECT_NEAR(at.y, c.at.y, 1e-2f);
  }
  // Clockwise on screen: a little after the start it has moved right along the top.
  EXPECT_GT(light->path_point(0.01).x, 118);
}

TEST(RunningLight, RunsOnlyWhileActiveAndResumesTheLap) {
  test::UiHarness h;
  auto* button = h.make<ui::Control>();
  button->set_rect({0, 0, 236, 70});
  auto* light = button->make_child<ui_kit::RunningLight>();
  h.settle();
  EXPECT_FALSE(light->is_visible());
  EXPECT_FALSE(light->is_processing());
  EXPECT_EQ(light->mouse_filter(), ui::MouseFilter::Ignore);
  EXPECT_EQ(light->blend_mode(), render::BlendMode::Add);
  h.advance(1.0);
  EXPECT_EQ(light->time(), 0);
  light->set_active(true);
  EXPECT_TRUE(light->is_processing());
  h.advance(1.25);
  EXPECT_DOUBLE_EQ(light->time(), 1.25);
  light->set_active(false);
  h.advance(5);
  EXPECT_DOUBLE_EQ(light->time(), 1.25);  // idle while off
  // The parent is a plain control that draws nothing itself, so an empty recording shows that the
  // light is silent while off.
  EXPECT_TRUE(h.record()->commands().empty());
  light->set_active(true);
  h.advance(0.25);
  EXPECT_DOUBLE_EQ(light->time(), 1.5);  // resumed, not reset

  auto rec = h.record();
  auto pics = test::commands_of(*rec, DrawKind::TextureRect);
  ASSERT_EQ(pics.size(), 2u);
  // Breathing glow: 1.24 x the width, 2.5 x the height, centred; it reaches beyond the button.
  EXPECT_NEAR(pics[0]->rect.size.x, 236 * 1.24f, 1e-3f);
  // The glow is 292.64 x 175 and centred, so it sticks out by 28.32 on the left and 52.5 at the
  // top. Its alpha breathes between 0.45 * 0.3 = 0.135 and 0.45 * 0.8 = 0.36, and is about 0.23
  // here.
  EXPECT_NEAR(pics[0]->rect.size.y, 70 * 2.5f, 1e-3f);
  EXPECT_NEAR(pics[0]->rect.position.x, -236 * 0.12f, 1e-3f);
  EXPECT_NEAR(pics[0]->rect.position.y, -70 * 0.75f, 1e-3f);
  EXPECT_NEAR(pics[0]->color.a, 0.45f * (0.55f + 0.25f * std::sin(2.2f * 1.5f)), 1e-4f);
  EXPECT_EQ(pics[0]->state.blend, render::BlendMode::Add);
  // Head glow 34 x 34 on the head; head at lap fraction 0.5 after 1.5 s.
  const Vec2 head = light->path_point(0.5);
  EXPECT_EQ(pics[1]->rect.size, (Vec2{34, 34}));
  EXPECT_NEAR(pics[1]->rect.center().x, head.x, 1e-3f);
  auto dots = test::commands_of(*rec, DrawKind::Circle);
  // Dots 0 to 21 are the tail and dot 22 is the head, drawn last so that it lies on top. Along the
  // tail the radius falls in a straight line and the alpha with the square: dot 21 is about 1.12
  // wide in radius, with an alpha of 0.7 / 484, about 0.0014.
  ASSERT_EQ(dots.size(), size_t(ui_kit::RunningLight::TAIL) + 1);
  EXPECT_FLOAT_EQ(dots[0]->radius(), 3.6f);
  EXPECT_NEAR(dots[21]->radius(), 3.6f - 2.6f * 21 / 22, 1e-4f);
  EXPECT_NEAR(dots[21]->color.a, 0.7f * std::pow(1 - 21.0f / 22, 2), 1e-4f);
  EXPECT_FLOAT_EQ(dots[22]->radius(), 2.8f);
  EXPECT_NEAR(dots[22]->center.x, head.x, 1e-3f);
}

TEST(RunningLight, GlowPicture) {
  const auto& g = ui_kit::RunningLight::glow();
  ASSERT_EQ(g->width(), 128);
  const auto& img = g->image();
  // With an even width of 128 the exact centre falls between pixels 63 and 64, so this pixel is
  // half a step off and the check allows 6 levels around 229.5. The corner lies farther out than
  // the half width of 64 and has to be fully clear.
  EXPECT_NEAR(img.pixel(64, 64).a, 0.9f * 255, 6);  // the pixel next to the exact centre
  EXPECT_EQ(img.pixel(0, 0).a, 0);
  EXPECT_GT(img.pixel(64, 64).g, img.pixel(64 + 29, 64).g);  // yellow towards orange
}

}  // namespace

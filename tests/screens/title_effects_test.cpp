// The title art's moving parts on the manual clock: rift lightning timing and bolt shapes, the
// parallax's pointer follow, sway and missing pictures, the gear, the exit door, the START
// plate, the tab glow, the logo glow and the backdrop's heroes and emitters.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "ui/gui.hpp"
#include "render/canvas_queries.hpp"
#include "render/texture_cache.hpp"
#include "screens/start/exit_door.hpp"
#include "screens/start/gear_icon.hpp"
#include "screens/start/logo_glow.hpp"
#include "screens/start/rift_lightning.hpp"
#include "screens/start/server_bar.hpp"
#include "screens/start/start_parallax.hpp"
#include "screens/start/start_plate_art.hpp"
#include "screens/start/tab_glow.hpp"
#include "screens/start/title_art.hpp"
#include "screens/start/title_backdrop.hpp"
#include "ui/ui_harness.hpp"

namespace {

using namespace torlune;
using engine::Rect2;
using engine::Vec2;
using render::DrawKind;
using screens::RiftLightning;
using screens::StartParallax;

// Registers generated pictures under art paths for one test.
class Art {
 public:
  // Puts a null texture over every path added. The cache is shared across tests, so a generated
  // picture left behind could change what a later test draws.
  ~Art() {
    for (const auto& p : _paths) render::TextureCache::shared().put(p, nullptr);
  }
  // Must run before the control under test is built, so the picture is there when the control
  // looks for it. The size matters where a test derives a height from the picture's shape.
  void add(const std::string& path, int w, int h) {
    render::TextureCache::shared().put(path, render::Texture::from_image(render::Image(w, h, {200, 180, 160, 255}), path));
    _paths.push_back(path);
  }

 private:
  std::vector<std::string> _paths;
};

// Builds a control through the harness and gives it a fixed rectangle, which the size-dependent
// expectations are worked out from. The caller gets a plain pointer and does not delete it.
template <class T>
T* place(test::UiHarness& h, Rect2 r) {
  auto* c = h.make<T>();
  c->set_position(r.position);
  c->set_size(r.size);
  return c;
}

// --- rift lightning ------------------------------------------------------------------------------

TEST(RiftLightning, StrikesComeEverySixteenToFortyFourTenthsWithSomeDoubled) {
  test::UiHarness h;
  auto* rift = place<RiftLightning>(h, {0, 0, 1221, 687});
  rift->set_rng(std::make_shared<core::Rng>(7));
  // A strike is only noticed at the end of the step it falls in, so each measured time can be up
  // to one step off. That is why dt widens every bound below.
  const double dt = 0.01;
  std::vector<double> times;
  int seen = 0;
  double t = 0;
  for (int i = 0; i < 30000; ++i) {  // 300 s
    h.advance(dt);
    t += dt;
    // A loop rather than a single check, so that two strikes within one step would both be
    // recorded, with the same time.
    while (seen < rift->strikes()) {
      times.push_back(t);
      ++seen;
    }
  }
  ASSERT_GT(times.size(), 60u);
  EXPECT_NEAR(times[0], RiftLightning::FIRST_STRIKE, dt + 1e-9);
  // Gaps are measured from the last primary strike, not from the strike before. A double therefore
  // leaves the start of the next gap where it was.
  double last_primary = times[0];
  int primaries = 1, doubles = 0;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double gap = times[i] - last_primary;
    // A strike is sorted by its gap alone: short means a double, anything longer a primary. This
    // relies on DOUBLE_MAX + dt staying below GAP_MIN, or the two kinds would mix.
    if (gap <= RiftLightning::DOUBLE_MAX + dt) {
      EXPECT_GE(gap, RiftLightning::DOUBLE_MIN - dt) << i;
      ++doubles;
    } else {
      EXPECT_GE(gap, RiftLightning::GAP_MIN - dt) << i;
      EXPECT_LE(gap, RiftLightning::GAP_MAX + dt) << i;
      last_primary = times[i];
      ++primaries;
    }
  }
  // About one strike in three is doubled.
  const double share = double(doubles) / primaries;
  // The limits are wide because the sample is small: with gaps of 1.6 to 4.4 s, 300 s hold about a
  // hundred primaries. The fixed seed makes the share the same on every run.
  EXPECT_GT(share, 0.2);
  EXPECT_LT(share, 0.5);
}

TEST(RiftLightning, BoltsAreJaggedPathsWithBranchesFromTheMiddle) {
  test::UiHarness h;
  auto* rift = place<RiftLightning>(h, {0, 0, 1221, 687});
  rift->core_fraction = StartParallax::RIFT_CORE;
  rift->set_rng(std::make_shared<core::Rng>(3));
  // Bolt lengths are given for a height of 648 and grow with the control. Here u is 687 / 648,
  // about 1.060, so the allowed 90 to 210 becomes about 95.4 to 222.6.
  const float u = 687.0f / 648.0f;
  for (int n = 0; n < 200; ++n) {
    rift->strike();
    const auto& b = rift->bolts().back();
    // One main path plus one or two branches. These are assertions that end the test, because the
    // code below indexes into the paths.
    ASSERT_GE(b.paths.size(), 2u);
    ASSERT_LE(b.paths.size(), 3u);
    for (const auto& p : b.paths) EXPECT_EQ(p.size(), 8u);
    const auto& main = b.paths[0];
    EXPECT_EQ(main[0], rift->core());
    // Screen y grows downward, so a negative angle points up. The range runs from almost straight
    // left, over the top, to slightly below straight right.
    EXPECT_GE(b.angle, -0.97 * std::numbers::pi);
    EXPECT_LE(b.angle, 0.1 * std::numbers::pi);
    EXPECT_GE(b.length, 90 * u - 1e-3);
    EXPECT_LE(b.length, 210 * u + 1e-3);
    EXPECT_GE(b.life, 0.28);
    EXPECT_LE(b.life, 0.5);
    // The tip lies a length along the angle, give or take the sideways jitter.
    const Vec2 d{float(std::cos(b.angle)), float(std::sin(b.angle))};
    // Projecting the tip onto the bolt's direction drops whatever is perpendicular to it, so the
    // jitter cancels out and the plain length remains.
    EXPECT_NEAR((main[7] - main[0]).dot(d), b.length, 1e-2);
    for (std::size_t k = 1; k < b.paths.size(); ++k) {
      const Vec2 start = b.paths[k][0];
      bool from_middle = false;
      // Points 2 to 6 of the eight count as the middle; the core, the point next to it and the tip
      // are not allowed. The comparison is exact, so a branch has to begin on a point of the main
      // path, not merely near it.
      for (int i = 2; i <= 6; ++i) from_middle = from_middle || start == main[i];
      EXPECT_TRUE(from_middle) << "branch " << k << " of bolt " << n;
      // Its reach along its own direction is 0.3-0.5 of the bolt's length.
      const Vec2 span = b.paths[k][7] - start;
      const float reach = span.length();
      // Only the upper limit is checked. For a bolt 200 long, the branch's end may lie at most 0.5
      // * 200 * 1.17 = 117 from its start, plus the rounding allowance.
      EXPECT_LE(reach, 0.5f * float(b.length) * 1.17f + 1e-2f);
    }
  }
}

TEST(RiftLightning, StrengthFlickersAndFadesAndTheCoreGlowSwells) {
  RiftLightning::Bolt b;
  b.life = 0.4;
  struct Case {
    double age, seed, strength;
  } cases[] = {{0.0, 0.01, 1.0}, {0.0, 0.05, 0.3}, {0.2, 0.01, 0.5 * 0.3}, {0.2, 0.03, 0.5}, {0.4, 0.01, 0.0}};
  for (const auto& c : cases) {
    b.age = c.age;
    b.seed = c.seed;
    // sin(75 (age + seed)) > 0 gives 1.0, < 0 gives 0.3, times the fade.
    const double s = std::sin(75 * (c.age + c.seed));
    // Example: age 0.2 and seed 0.01 give sin(15.75), about -0.04, so the flicker factor is 0.3.
    // Half the life of 0.4 is gone, so the strength is 0.5 * 0.3 = 0.15.
    const double expected = (1 - c.age / b.life) * (s > 0 ? 1.0 : 0.3);
    EXPECT_NEAR(RiftLightning::strength(b), expected, 1e-6);
  }
  test::UiHarness h;
  // A height of 648 makes the scale 1, so the radii (14, 25, 36, 47, 58) and the stroke width
  // below can be checked as plain pixels.
  auto* rift = place<RiftLightning>(h, {0, 0, 648, 648});
  rift->set_rng(std::make_shared<core::Rng>(1));
  h.frame();
  auto rec = h.record();
  auto discs = test::commands_of(*rec, DrawKind::Circle);
  ASSERT_EQ(discs.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(discs[i]->radius(), 14 + 11 * i, 1e-3);
  // Copied out as a number because discs holds pointers into the recording, and rec is replaced
  // after the strike.
  const float calm = discs[0]->color.a;
  rift->strike();
  h.frame();
  rec = h.record();
  discs = test::commands_of(*rec, DrawKind::Circle);
  EXPECT_GT(discs[0]->color.a, calm);
  // Each of the bolt's paths is stroked three times, wide to narrow.
  auto lines = test::commands_of(*rec, DrawKind::Polyline);
  // With one bolt alive, two paths give 6 polylines and three give 9. The first one recorded is
  // the widest stroke.
  ASSERT_EQ(lines.size(), 3 * rift->bolts()[0].paths.size());
  EXPECT_NEAR(lines[0]->width, 12, 1e-3);
}

TEST(RiftLightning, ADoubleStrikeNeverOutlivesItsControl) {
  test::UiHarness h;
  // A source whose every chance succeeds: the first strike schedules its double.
  struct Always : core::Rng {
    // Zero lies below any positive chance, so a test of the form "random number below chance"
    // passes each time.
    double randf() override { return 0.0; }
  };
  auto* rift = place<RiftLightning>(h, {0, 0, 648, 648});
  rift->set_rng(std::make_shared<Always>());
  // The clock is stopped just after the first strike. Counting exactly one strike then shows that
  // the double has not come yet, which is the state the control has to be freed in.
  h.advance(1.19);
  h.advance(0.02);
  ASSERT_EQ(rift->strikes(), 1);
  rift->queue_free();
  // The queued deletion is carried out during this frame. From here on rift points to a freed
  // object and must not be read, so the test can only show that the clock runs on without a crash.
  h.frame();
  h.advance(0.5);  // the double would have come: nothing touches the freed control
  SUCCEED();
}

// --- parallax ---------------------------------------------------------------------------------

struct ParallaxFixture {
  test::UiHarness h;
  StartParallax* p = nullptr;
  ParallaxFixture() {
    p = h.make<StartParallax>();
    h.frame();
  }
  // Sends a motion event to the given place. The relative movement is fixed and not zero, so the
  // event still describes a move when a test repeats the same position frame after frame.
  void pointer(Vec2 at) {
    engine::PointerMotionEvent e;
    e.pos = at;
    e.relative = {1, 1};
    h.inject(e);
  }
  // Where a layer should stand for the smoothed offset m. Layers move against the pointer,
  // vertically by 0.7 of the sideways amount. With a full range of 36 px, depth 0.35 and m.x =
  // -0.5, the layer stands 6.3 px right of its rest, before sway.
  Vec2 shift(const StartParallax::Layer& l, Vec2 m) const {
    return l.rest - (m + p->sway()) * Vec2{1.0f, 0.7f} * (StartParallax::MOUSE_RANGE * 2 * l.depth);
  }
};

TEST(StartParallax, LayersFollowThePointerByDepth) {
  ParallaxFixture f;
  const Vec2 v = f.p->visible();
  ASSERT_EQ(f.p->layers().size(), 13u);  // sky, far, eight rocks, ground, figures, foreground
  // The target offset is the position divided by the visible size, minus one half, held within
  // -0.5 to 0.5. The left edge gives -0.5, the centre 0, and x = -300 also ends at -0.5.
  struct Case {
    Vec2 at;
    Vec2 settles;  // the smoothed offset it settles on
  } cases[] = {{{v.x / 2, v.y / 2}, {0, 0}}, {{0, 0}, {-0.5f, -0.5f}}, {{v.x, v.y}, {0.5f, 0.5f}},
               {{-300, 2000}, {-0.5f, 0.5f}}};  // outside the window: the nearest edge
  for (const auto& c : cases) {
    // All cases share one fixture, so the offset starts where the case before left it. 600 frames
    // are 10 s, long enough to settle within the tolerance.
    for (int i = 0; i < 600; ++i) {
      f.pointer(c.at);
      f.h.frame();
    }
    EXPECT_NEAR(f.p->smoothed().x, c.settles.x, 1e-3);
    EXPECT_NEAR(f.p->smoothed().y, c.settles.y, 1e-3);
    for (const auto& l : f.p->layers()) {
      const Vec2 want = f.shift(l, f.p->smoothed());
      EXPECT_NEAR(l.node->position().x, want.x, 1e-3);
      EXPECT_NEAR(l.node->position().y, want.y, 1e-3);
    }
  }
  // Held at the top-left corner, the foreground settles 18 px right and 12.6 px down plus sway.
  for (int i = 0; i < 600; ++i) {
    f.pointer({0, 0});
    f.h.frame();
  }
  const auto* front = f.p->front_layer();
  // At 1152 x 648 the foreground rests at (-34.56, -19.44), outside the top-left corner. That is
  // more than its largest travel of 18 + 1.44 px sideways and 12.6 + 1.01 px down, so its edge
  // stays out of view.
  const Vec2 rest = v * -0.03f;
  const Vec2 sway = f.p->sway() * Vec2{1, 0.7f} * 36.0f;
  EXPECT_NEAR(front->position().x - rest.x, 18 - sway.x, 1e-2);
  EXPECT_NEAR(front->position().y - rest.y, 12.6f - sway.y, 1e-2);
  EXPECT_LE(std::fabs(sway.x), 1.44f + 1e-4f);
  EXPECT_LE(std::fabs(sway.y), 1.01f);
}

TEST(StartParallax, OnATouchScreenTheOffsetEasesBackWithoutMotion) {
  // The flag is static and outlives the fixture, so it is set before the parallax is built and
  // cleared on the last line. The checks between are EXPECTs, which do not return early and so
  // cannot leave it set.
  StartParallax::set_touch_screen(true);
  ParallaxFixture f;
  for (int i = 0; i < 300; ++i) {
    f.pointer({0, 0});
    f.h.frame();
  }
  EXPECT_NEAR(f.p->smoothed().x, -0.5f, 1e-3);
  // No more motion: each frame moves it by min(1, 3 dt) toward zero.
  f.h.frame();
  const float before = f.p->smoothed().x;
  f.h.frame();
  EXPECT_NEAR(f.p->smoothed().x, before * (1 - 3.0f / 60.0f), 1e-5);
  for (int i = 0; i < 600; ++i) f.h.frame();
  EXPECT_NEAR(f.p->smoothed().x, 0, 1e-3);
  StartParallax::set_touch_screen(false);
}

TEST(StartParallax, RocksBobTiltAndAMissingOneIsLeftOut) {
  // Declared before the fixture, so the pictures exist when the parallax is built and are taken
  // out only after the harness is gone.
  Art art;
  for (const auto& r : StartParallax::ROCKS) {
    if (std::string(r.file) != "rock_3") art.add(std::string(screens::TitleArt::DIR) + r.file + ".png", 100, 50);
  }
  ParallaxFixture f;
  ASSERT_EQ(f.p->bobs().size(), 7u);
  EXPECT_EQ(f.p->layers().size(), 13u);  // the empty layer of rock_3 stays
  f.h.advance(2.0);
  f.h.frame();
  // The time is read from the parallax itself, since the fixture's frame and the extra frame above
  // have moved its clock past 2.0 s.
  const double t = f.p->seconds();
  for (const auto& b : f.p->bobs()) {
    EXPECT_NEAR(b.node->position().y, b.rest_y + b.amplitude * std::sin(b.speed * t + b.phase), 1e-3);
    // The tilt swings by at most 0.012 rad and runs at 0.7 of the bob's speed, so the two drift
    // apart instead of repeating together.
    EXPECT_NEAR(b.node->rotation(), 0.012f * std::sin(0.7f * b.speed * t + b.phase), 1e-5);
  }
  // rock_1: 124 px wide at u = 1, half as high by the picture's shape, centred on its point.
  const auto& first = f.p->bobs()[0];
  EXPECT_NEAR(first.node->size().x, 124, 1e-3);
  EXPECT_NEAR(first.node->size().y, 62, 1e-3);
  // Adding half the width gives the centre, and taking off 1152 * 0.03 = 34.56 removes the layer's
  // rest offset. What remains is 0.875 * 1152 = 1008. The height is left out because it bobs.
  EXPECT_NEAR(first.node->position().x + 62 - 1152 * 0.03f, 0.875f * 1152, 1e-2);
}

TEST(StartParallax, GlowsMistAndRaysPulse) {
  ParallaxFixture f;
  f.h.advance(3.0);
  f.h.frame();
  const float t = float(f.p->seconds());
  ASSERT_EQ(f.p->glows().size(), 2u);
  for (const auto& g : f.p->glows()) {
    EXPECT_NEAR(g.node->modulate().a, g.base + g.swing * std::sin(g.speed * t + g.phase), 1e-4);
  }
  ASSERT_EQ(f.p->mists().size(), 2u);
  EXPECT_NEAR(f.p->mists()[1].speed, 0.12f + 0.02f * 2.2f, 1e-6);
  for (const auto& m : f.p->mists()) {
    EXPECT_NEAR(m.node->position().x, m.rest_x + m.range * std::sin(m.speed * t + m.phase), 1e-3);
  }
  // Each ray moves between 0.10 and 1.00, and neighbours are 1.7 rad apart, so they do not
  // brighten together.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(f.p->ray_opacity(i), 0.55f + 0.45f * std::sin(0.35f * t + 1.7f * i), 1e-4);
}

TEST(StartParallax, PiecesMoveWithTheirDepthAndTheFrontStripWithTheForeground) {
  ParallaxFixture f;
  auto piece = f.p->make_piece(nullptr, {0.425f, 0.66f, 0.6f, 0.355f}, 0.35f);
  auto strip = f.p->make_front_strip({0.4f, 0.8f, 0.6f, 0.2f});
  // Ownership of both controls passes to the screen, not to the parallax. The parallax still has
  // to move them each frame, which is what the positions below prove.
  auto* pc = f.h.screen->add_child(std::move(piece));
  auto* sc = f.h.screen->add_child(std::move(strip));
  EXPECT_TRUE(sc->is_clipping_contents());
  for (int i = 0; i < 300; ++i) {
    f.pointer({0, 0});
    f.h.frame();
  }
  const Vec2 m = f.p->smoothed() + f.p->sway();
  const Vec2 unit = m * Vec2{1, 0.7f} * 36.0f;
  EXPECT_NEAR(pc->position().x, 0.425f * 1152 - unit.x * 0.35f, 1e-2);
  // The strip keeps step with the foreground layer.
  const Vec2 front_move = f.p->front_layer()->position() - f.p->visible() * -0.03f;
  EXPECT_NEAR(sc->position().x - 0.4f * 1152, front_move.x, 1e-3);
  EXPECT_NEAR(sc->position().y - 0.8f * 648, front_move.y, 1e-3);
}

// --- widgets ----------------------------------------------------------------------------------

TEST(GearIcon, AShortHoverSpinsUpAndDownAndTheGlowWaitsForTheStop) {
  test::UiHarness h;
  auto* gear = place<screens::GearIcon>(h, {0, 0, 52, 52});
  h.frame();
  EXPECT_FALSE(gear->animating());
  gear->set_hovered(true);
  h.advance(0.1);
  // The speed climbs evenly to 1.6 over 0.25 s, so 0.1 s of hovering reaches 0.64.
  EXPECT_NEAR(gear->speed(), 1.6 * 0.1 / 0.25, 1e-9);
  gear->set_hovered(false);
  h.advance(0.1);
  // Slowing down starts from the speed reached, not from full speed: 0.64 * (1 - 0.4) = 0.384. The
  // hover glow must still be there at this point because the gear is turning.
  EXPECT_NEAR(gear->speed(), 0.64 * (1 - 0.1 / 0.25), 1e-9);
  EXPECT_GT(gear->hover(), 0.0f);
  for (int i = 0; i < 30; ++i) h.frame();
  // Compared with exact zero: a tiny speed left over would keep the angle creeping and animating()
  // true.
  EXPECT_EQ(gear->speed(), 0.0);
  const double angle = gear->angle();
  for (int i = 0; i < 30; ++i) h.frame();
  EXPECT_EQ(gear->angle(), angle);  // it stops where it got to
  EXPECT_EQ(gear->hover(), 0.0f);
  EXPECT_FALSE(gear->animating());
  const auto teeth = screens::GearIcon::outline({0, 0}, 0.56f, 0.43f, 0);
  ASSERT_EQ(teeth.size(), 32u);
  EXPECT_NEAR(teeth[1].length(), 0.56f, 1e-5);
  EXPECT_NEAR(teeth[0].length(), 0.43f, 1e-5);
}

TEST(ExitDoor, OpensInAQuarterSecondAndTurnsBackFromWhereItIs) {
  test::UiHarness h;
  auto* door = place<screens::ExitDoor>(h, {0, 0, 80, 80});
  h.frame();
  // Takes a new recording on each call and counts the polygons in exactly the shadow's colour. The
  // closed door has one; during the swing there is none.
  auto shadows = [&] {
    auto rec = h.record();
    int n = 0;
    for (const auto* c : test::commands_of(*rec, DrawKind::Polygon)) n += c->color == engine::Color{0, 0, 0, 0.35f};
    return n;
  };
  EXPECT_EQ(shadows(), 1);
  door->set_hovered(true);
  h.advance(0.14);
  const float half = door->open();
  EXPECT_NEAR(half, 1 - 0.25f, 1e-4);  // quadratic ease-out at half time
  door->set_hovered(false);
  h.frame();
  // One frame after the pointer leaves, the door must be a little under 0.75 and still above 0.5.
  // This rules out both a jump to closed and a start from fully open.
  EXPECT_LT(door->open(), half);
  EXPECT_GT(door->open(), 0.5f);
  EXPECT_EQ(shadows(), 0);
  h.advance(0.3);
  h.frame();
  EXPECT_EQ(door->open(), 0.0f);
  EXPECT_EQ(shadows(), 1);
  // The swing folds the leaf to a fifth against the hinge; the free edge is 16 % shorter.
  const Vec2 free_top = screens::ExitDoor::swing({0.38f, -0.17f}, 1);
  const Vec2 free_bottom = screens::ExitDoor::swing({0.38f, 0.62f}, 1);
  // The hinge is at x = -0.38 and the leaf is 0.76 wide, so the free edge of the open door lands
  // at -0.38 + 0.152 = -0.228.
  EXPECT_NEAR(free_top.x, -0.38f + 0.76f * 0.2f, 1e-5);
  EXPECT_NEAR(free_bottom.y - free_top.y, 0.79f * 0.84f, 1e-5);
  EXPECT_EQ(screens::ExitDoor::opening().size(), 15u);
}

TEST(StartPlateArt, HoverPressAndTheRimPath) {
  test::UiHarness h;
  auto* plate = place<screens::StartPlateArt>(h, {0, 0, 334, 79});
  auto* caption = plate->make_child<ui::Control>("Caption");
  // The plate moves and scales this control along with itself. follower_offset_y is added to the
  // lift, so on full hover the caption stands at 1.5 - 2.5 = -1.0.
  plate->follower = caption;
  plate->follower_offset_y = 1.5f;
  h.frame();
  EXPECT_EQ(plate->spark_count(), 1);
  plate->hovered = true;
  // Hover rises evenly over 0.125 s, so half that time gives 0.5. The further 0.07 s goes past the
  // end and shows that the value stops at exactly 1.
  h.advance(0.0625);
  EXPECT_NEAR(plate->hover(), 0.5f, 1e-4);
  EXPECT_EQ(plate->spark_count(), 2);
  h.advance(0.07);
  EXPECT_EQ(plate->hover(), 1.0f);
  EXPECT_NEAR(caption->scale().x, 1.035f, 1e-5);
  EXPECT_NEAR(caption->position().y, 1.5f - 2.5f, 1e-5);
  // Leaving while held clears both, and everything is back within 0.125 s.
  plate->pressed = true;
  // This frame lets the press begin to take effect, so that there is something to run back when
  // both flags are cleared.
  h.frame();
  plate->hovered = false;
  plate->pressed = false;
  h.advance(0.125);
  EXPECT_EQ(plate->hover(), 0.0f);
  EXPECT_EQ(plate->press(), 0.0f);
  // Pressed alone: smaller, lower, one spark.
  plate->pressed = true;
  h.advance(0.2);
  EXPECT_NEAR(plate->scale(), 0.97f, 1e-5);
  EXPECT_NEAR(plate->lift(), 2.0f, 1e-5);
  EXPECT_EQ(plate->spark_count(), 1);

  // The rim is 2 * 144 + 2 * pi * 20, about 413.7, long and starts at the top centre, running
  // clockwise. A fraction of 72 / 413.7 therefore ends where the top straight does, at x = 172.
  // Whole turns, negative ones too, come back to the start.
  const Rect2 box{0, 0, 200, 50};  // inset 5: stadium x 8..192, y 5..45, R 20, L 144
  struct Case {
    double f;
    Vec2 at;
  } cases[] = {{0.0, {100, 5}},   {1.0, {100, 5}}, {-1.0, {100, 5}}, {72.0 / (288 + 40 * std::numbers::pi), {172, 5}},
               {0.5, {100, 45}}};
  for (const auto& c : cases) {
    const Vec2 p = screens::StartPlateArt::rim_point(box, c.f);
    EXPECT_NEAR(p.x, c.at.x, 1e-3) << c.f;
    EXPECT_NEAR(p.y, c.at.y, 1e-3) << c.f;
  }
}

TEST(TabGlow, SweepShowsNineTenthsOfEveryThreeAndAHalfAndStaysInTheTab) {
  const Vec2 size{100, 40};
  int shown = 0;
  // 340 steps of 0.01 s cover one full period of 3.4 s. Starting at 34.0, ten periods in, also
  // shows that the sweep repeats.
  for (int i = 0; i < 340; ++i) {
    const double t = 34.0 + i * 0.01;
    const auto piece = screens::TabGlow::sweep_piece(size, t);
    if (!piece.empty()) ++shown;
    for (Vec2 p : piece) {
      EXPECT_GE(p.x, 2.5f - 1e-3f);
      EXPECT_LE(p.x, 97.5f + 1e-3f);
      EXPECT_GE(p.y, 2.5f - 1e-3f);
      EXPECT_LE(p.y, 37.5f + 1e-3f);
      EXPECT_GE(p.x + p.y, 2.5f + 2.5f + 9 - 1e-3f);  // the top-left corner is cut
    }
  }
  // The band enters from beyond the left edge and leaves beyond the right one, so it shows
  // inside the tab for part of its 0.9 s and never in the rest of the 3.4 s.
  EXPECT_GT(shown, 45);
  EXPECT_LE(shown, 90);
  EXPECT_FALSE(screens::TabGlow::sweep_piece(size, 3.4 * 10 + 0.45).empty());
  EXPECT_TRUE(screens::TabGlow::sweep_piece(size, 3.4 * 10 + 0.95).empty());
  EXPECT_TRUE(screens::TabGlow::sweep_piece(size, 3.4 * 10 + 3.0).empty());
  // The corner cut is 9 or 0.3 of the inset height, whichever is smaller. A height of 20 leaves 15
  // inside, so the cut is 4.5 and the first point is at x = 7; at 40 it would be 10.5, so 9
  // applies.
  const auto shape = screens::TabGlow::tab_shape({100, 20});
  EXPECT_NEAR(shape[0].x, 2.5f + 0.3f * 15, 1e-4);  // k = 0.3 of the inset height when smaller than 9
}

TEST(TitleArt, TwinkleFlashShowsAboutAQuarterOfItsPeriod) {
  struct Case {
    double period, phase, visible;
  } cases[] = {{2.4, 2.6, 0.54}, {3.1, 1.9, 0.23 * 3.1}, {6.1, 4.0, 0.23 * 6.1}};
  for (const auto& c : cases) {
    int on = 0;
    const int steps = 10000;
    float peak = 0;
    // The samples cover exactly one period, so the share of time the flash is visible does not
    // depend on the phase.
    for (int i = 0; i < steps; ++i) {
      const float f = screens::TitleArt::flash(c.period * i / steps, c.period, c.phase);
      on += f >= 0.02f;
      peak = std::max(peak, f);
    }
    EXPECT_NEAR(c.period * on / steps, c.visible, 0.04 * c.period) << c.period;
    EXPECT_NEAR(peak, 1.0f, 1e-3);
  }
}

TEST(LogoGlow, BreathRangeAndEverythingFollowsTheBox) {
  float lo = 10, hi = -10;
  for (int i = 0; i < 20000; ++i) {
    const float b = screens::LogoGlow::breath(i * 0.001);
    lo = std::min(lo, b);
    hi = std::max(hi, b);
  }
  // These figures put the breath between about 0.24 and 1.0. The size below follows from the same
  // range: 0.34 * (0.92 + 0.12 * 0.24) is about 0.323.
  EXPECT_NEAR(0.75f * lo, 0.18f, 0.02f);
  EXPECT_NEAR(0.75f * hi, 0.75f, 0.02f);
  EXPECT_NEAR(0.34f * (0.92f + 0.12f * lo), 0.323f, 0.003f);
  EXPECT_NEAR(0.34f * (0.92f + 0.12f * hi), 0.354f, 0.003f);

  for (float scale : {1.0f, 2.0f}) {
    test::UiHarness h;
    auto* glow = place<screens::LogoGlow>(h, {0, 0, 345 * scale, 158 * scale});
    h.frame();
    // Fixes the animation's time so the drawing can be repeated, then asks for a redraw so the
    // recording uses it. The centre must scale with the box, while the number of motes stays the
    // same.
    glow->set_seconds(0.5);
    glow->queue_redraw();
    auto rec = h.record();
    auto textures = test::commands_of(*rec, DrawKind::TextureRect);
    ASSERT_FALSE(textures.empty());
    const Vec2 c = test::target_center(*textures[0]);
    EXPECT_NEAR(c.x, 345 * scale * 0.504f, 0.05f);
    EXPECT_NEAR(c.y, 158 * scale * 0.36f, 0.05f);
    EXPECT_EQ(test::commands_of(*rec, DrawKind::Circle).size(), std::size_t(screens::LogoGlow::MOTES));
  }
}

TEST(ServerBar, LampAndMarkSitAtTheirPlaces) {
  test::UiHarness h;
  auto* bar = place<screens::ServerBar>(h, {0, 0, 300, 36});
  h.frame();
  auto rec = h.record();
  auto circles = test::commands_of(*rec, DrawKind::Circle);
  ASSERT_EQ(circles.size(), 4u);
  EXPECT_NEAR(circles[0]->center.x, 0.95f * 36, 1e-4);
  EXPECT_NEAR(circles[0]->radius(), 0.34f * 36, 1e-4);
  EXPECT_NEAR(circles[2]->color.g, 0.9f * 0.75f, 1e-5);
  bar->hovered = true;
  h.advance(0.2);
  EXPECT_EQ(bar->hover(), 1.0f);
}

// --- backdrop ---------------------------------------------------------------------------------

TEST(TitleBackdrop, WithoutHeroArtTheLandscapeLogoAndEmittersStillStand) {
  test::UiHarness h;
  auto* b = h.make<screens::TitleBackdrop>();
  h.frame();
  ASSERT_NE(b->parallax, nullptr);
  EXPECT_TRUE(b->heroes().empty());
  ASSERT_EQ(b->emitters().size(), 6u);  // sparkles, orbs and four petal shades
  EXPECT_EQ(b->emitters()[0]->amount(), 64);
  EXPECT_EQ(b->emitters()[1]->amount(), 14);
  int petals = 0;
  for (std::size_t i = 2; i < 6; ++i) petals += b->emitters()[i]->amount();
  EXPECT_EQ(petals, 16);
  EXPECT_EQ(b->tagline()->text(), "A FANTASY TURN-BASED RPG");
  const Rect2 logo = b->logo_glow()->global_rect();
  EXPECT_NEAR(logo.position.x, 0.0913f * 1152, 0.5f);
  EXPECT_NEAR(logo.size.y, 0.2441f * 648, 0.5f);
  // The whole backdrop lets the pointer through.
  for (Vec2 at : {Vec2{300, 300}, Vec2{200, 60}, Vec2{900, 600}}) {
    const ui::Control* hit = ui::Gui::of(h.tree).control_at(at);
    EXPECT_TRUE(hit == nullptr || hit == h.screen) << hit->name();
  }
}

TEST(TitleBackdrop, HeroesEnterInTurnAndAMissingOneKeepsTheOthersTiming) {
  Art art;
  test::UiHarness h;
  data::TeamRoster::PictureSource source;
  source.exists = [](const std::string& p) { return p.find("lumi") == std::string::npos; };
  source.load = [](const std::string& p) -> std::optional<render::Image> {
    if (p.find("lumi") != std::string::npos) return std::nullopt;
    return render::Image(100, 200, {255, 255, 255, 255});
  };
  // The picture source and its caches are shared by the whole program. The caches are cleared so
  // that no earlier result is used, and both are put back right after the backdrop is built,
  // before the first ASSERT could end the test.
  data::TeamRoster::set_picture_source(source);
  data::TeamRoster::clear_art_caches();
  auto* b = h.make<screens::TitleBackdrop>();
  h.frame();
  data::TeamRoster::set_picture_source({});
  data::TeamRoster::clear_art_caches();
  ASSERT_EQ(b->heroes().size(), 2u);
  EXPECT_EQ(b->heroes()[0].id, "raina");
  EXPECT_EQ(b->heroes()[1].id, "aiden");
  EXPECT_NEAR(b->heroes()[0].delay, 0.12, 1e-9);
  // aiden keeps a delay of 0.30 although lumi is left out, so a missing picture does not pull the
  // later heroes forward.
  EXPECT_NEAR(b->heroes()[1].delay, 0.30, 1e-9);
  const auto& raina = b->heroes()[0];
  // Shown height is 0.41 of the visible height.
  const float art_h = raina.figure->size().y;
  EXPECT_NEAR(art_h * raina.scale, 0.41f * 648, 0.5f);
  EXPECT_EQ(raina.figure->modulate().a, 0.0f);
  h.advance(0.12 + 0.7);
  h.frame();
  // Entered: the feet stand on their point (the figure layer's rest offset included).
  const Vec2 feet = raina.figure->position() + raina.figure->pivot_offset();
  EXPECT_NEAR(feet.x, 0.164f * 1152 + 0.03f * 1152, 0.5f);
  EXPECT_NEAR(raina.figure->modulate().a, 1.0f, 1e-4);
  EXPECT_NEAR(raina.shadow->size().y, 64, 1e-4);
}

}  // namespace

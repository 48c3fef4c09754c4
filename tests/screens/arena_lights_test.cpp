// The arena page's decorations drawn into the recording canvas at a fixed time: what the floor
// lights draw at each light level, which tiles count as occupied, the sparkles' dark share, and
// the trophy strip's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/canvas_queries.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/modes/arena_lights.hpp"
#include "screens/modes/arena_page.hpp"
#include "services/game_settings.hpp"
#include "headless_tree.hpp"

namespace {

using namespace torlune;
using engine::Vec2;
using render::DrawKind;
using screens::modes::ArenaLights;
using screens::modes::ArenaPage;
using screens::modes::StripSprite;

struct ArenaLightsTest : ::testing::Test {
  services::GameSettings settings;
  ArenaLights lights;

  ArenaLightsTest() {
    services::GameSettings::set_instance(&settings);
    lights.crystal_tiles.assign(ArenaPage::TILES.begin(), ArenaPage::TILES.end());
    lights.hero_spots = {ArenaPage::CRYSTAL_CENTER, ArenaPage::CRYSTAL_INNER_RIGHT};
  }
  ~ArenaLightsTest() override { services::GameSettings::set_instance(nullptr); }

  render::RecordingCanvas draw(int level, double t) {
    settings.set_value("light_fx", level, false);
    lights.set_time(t);
    render::RecordingCanvas canvas;
    lights.draw_lights(canvas);
    return canvas;
  }
};

TEST_F(ArenaLightsTest, EachLevelDrawsItsSet) {
  // At 0.5 s the sweep runs (within the first 40 % of its 9 s); each lit sparkle adds two halos.
  const double t = 0.5;
  size_t sparkles = 0;
  for (const auto& row : ArenaLights::SPARKLES) sparkles += ArenaLights::sparkle_flash(row, t) > 0 ? 2 : 0;
  ASSERT_GT(sparkles, 0u);
  struct Case {
    int level;
    size_t halos;
    size_t ripples;
  };
  // Level 1: five tile halos, two inner halos, four crystal halos and the central white one.
  // Levels 2 and 3 add per occupied tile a ripple and eight sparks, the sparkles and the sweep.
  const Case cases[] = {{0, 0, 0}, {1, 12, 0}, {2, 12 + 16 + sparkles + 1, 2}, {3, 12 + 16 + sparkles + 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const auto canvas = draw(c.level, t);
    EXPECT_EQ(test::commands_of(canvas, DrawKind::TextureRect).size(), c.halos);
    EXPECT_EQ(test::commands_of(canvas, DrawKind::Polyline).size(), c.ripples);
    EXPECT_EQ(canvas.commands().size(), c.halos + c.ripples);
  }
  EXPECT_EQ(lights.blend_mode(), render::BlendMode::Add);
}

TEST_F(ArenaLightsTest, HalosAndTheRippleFollowTheClock) {
  const auto canvas = draw(2, 0.0);
  const auto halos = test::commands_of(canvas, DrawKind::TextureRect);
  // The first tile (the centre) is occupied: radius 46 squashed to 0.42, pulse 0.5 at t = 0.
  const render::DrawCommand& centre = *halos[0];
  EXPECT_NEAR(centre.rect.size.x, 92.0f, 1e-4);
  EXPECT_NEAR(centre.rect.size.y, 92.0f * 0.42f, 1e-4);
  EXPECT_NEAR(centre.rect.center().x, 576.0f, 1e-4);
  EXPECT_NEAR(centre.rect.center().y, 513.0f, 1e-4);
  EXPECT_NEAR(centre.final_color().a, (0.5 + 0.3 * 0.5) * 1.2, 1e-5);
  EXPECT_EQ(centre.texture, ArenaLights::glow());
  // The second tile (inner left) is free: radius 30, pulse 0.5 + 0.5 sin(1.3).
  const render::DrawCommand* free_tile = nullptr;
  for (const auto* h : halos)
    if (std::abs(h->rect.center().x - 348.0f) < 1e-3 && std::abs(h->rect.center().y - 495.0f) < 1e-3) free_tile = h;
  ASSERT_NE(free_tile, nullptr);
  EXPECT_NEAR(free_tile->rect.size.x, 60.0f, 1e-4);
  EXPECT_NEAR(free_tile->final_color().a, (0.18 + 0.1 * (0.5 + 0.5 * std::sin(1.3))) * 1.2, 1e-5);

  // The ripple of the centre tile at t = 0 starts at radius 10; at 1.2 s (half its 2.4 s) it is 34.
  for (const auto& [time, radius, alpha] : {std::tuple{0.0, 10.0f, 0.83f}, std::tuple{1.2, 34.0f, 0.415f}}) {
    const auto c = draw(2, time);
    const auto ripples = test::commands_of(c, DrawKind::Polyline);
    ASSERT_EQ(ripples.size(), 2u);
    const auto& pts = ripples[0]->points;
    ASSERT_EQ(pts.size(), 33u);
    EXPECT_NEAR(pts[0].x - 576.0f, radius, 1e-3);
    EXPECT_NEAR(pts[8].y - 513.0f, 0.32f * radius, 1e-3);
    EXPECT_NEAR(pts[32].x, pts[0].x, 1e-3) << "closed";
    EXPECT_NEAR(ripples[0]->final_color().a, alpha, 1e-4);
    EXPECT_FLOAT_EQ(ripples[0]->width, 3.0f);
  }
}

TEST_F(ArenaLightsTest, ATileIsOccupiedOnlyByItsExactPoint) {
  lights.hero_spots = {ArenaPage::CRYSTAL_CENTER + Vec2{0.5f, 0}};
  EXPECT_FALSE(lights.occupied(ArenaPage::CRYSTAL_CENTER));
  const auto canvas = draw(2, 0.5);
  EXPECT_TRUE(test::commands_of(canvas, DrawKind::Polyline).empty());
  // An empty team's spots are all five tiles: every tile is lit as occupied.
  lights.hero_spots = ArenaPage::_spots_for(0);
  EXPECT_EQ(test::commands_of(draw(2, 0.5), DrawKind::Polyline).size(), 5u);
}

TEST_F(ArenaLightsTest, SparklesAreDarkForMostOfTheirPeriodAndFlashAtTheirPeak) {
  const ArenaLights::Sparkle& row = ArenaLights::SPARKLES[0];
  int lit = 0;
  const int steps = 20000;
  for (int i = 0; i < steps; ++i) {
    const double f = ArenaLights::sparkle_flash(row, row.period * double(i) / steps);
    if (f > 0) {
      ++lit;
      EXPECT_GE(f, 0.02);
    }
  }
  // Lit only while sin(2 pi phase - 0.6) is above about 0.46: about 35 % of the period.
  EXPECT_NEAR(double(lit) / steps, (std::numbers::pi - 2 * std::asin(std::pow(0.02, 0.2))) / (2 * std::numbers::pi), 0.002);
  // At its peak the first row draws a halo of 1.9 x its reach and a white one of 0.7 x.
  const double peak = ((std::numbers::pi / 2 + 0.6) / (2 * std::numbers::pi) - row.offset + 1) * row.period;
  EXPECT_NEAR(ArenaLights::sparkle_flash(row, peak), 1.0, 1e-9);
  const auto canvas = draw(2, peak);
  bool wide = false, white = false;
  for (const auto* c : test::commands_of(canvas, DrawKind::TextureRect)) {
    if (c->rect.center().distance_to(row.position) > 1e-3f) continue;
    wide = wide || std::abs(c->rect.size.x - 2 * 1.9f * row.reach) < 1e-3f;
    white = white || std::abs(c->rect.size.x - 2 * 0.7f * row.reach) < 1e-3f;
  }
  EXPECT_TRUE(wide);
  EXPECT_TRUE(white);
}

TEST(ArenaStripSprite, FramesFromTheStripsShapeAndTheClock) {
  struct Case {
    int w, h, frames;
  };
  for (const Case c : {Case{1000, 100, 10}, Case{150, 100, 2}, Case{149, 100, 1}, Case{100, 100, 1}, Case{30, 100, 1}}) {
    EXPECT_EQ(StripSprite::frames_of(c.w, c.h), c.frames) << c.w << "x" << c.h;
  }
  test::HeadlessTree h;
  auto* strip = h.add<StripSprite>();
  strip->set_size({76, 76});
  strip->set_strip(render::Texture::from_image(render::Image(1000, 100), "strip"), 10);
  EXPECT_EQ(strip->frame_count(), 10);
  EXPECT_GE(strip->clock(), 0.0);
  EXPECT_LT(strip->clock(), 3.0);
  strip->set_clock(0.35);
  EXPECT_EQ(strip->frame(), 3);
  h.advance(1.0);  // once round a second
  EXPECT_EQ(strip->frame(), 3);
  render::RecordingCanvas canvas;
  render::CanvasDrawer().draw(h.root(), canvas);
  const auto drawn = test::commands_of(canvas, DrawKind::TextureRect);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->src, (engine::Rect2{{300, 0}, {100, 100}}));
  EXPECT_EQ(drawn[0]->rect.size, (Vec2{76, 76}));

  // A square picture is a still image; no strip draws nothing.
  strip->set_strip(render::Texture::from_image(render::Image(64, 64), "still"));
  EXPECT_EQ(strip->frame_count(), 1);
  const double clock = strip->clock();
  h.advance(1.0);
  EXPECT_EQ(strip->clock(), clock) << "a single frame does no per-frame work";
  strip->set_strip(nullptr);
  render::RecordingCanvas empty;
  render::CanvasDrawer().draw(h.root(), empty);
  EXPECT_TRUE(empty.commands().empty());
}

}  // namespace

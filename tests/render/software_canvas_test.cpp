// The CPU back end of the drawing API: coverage by pixel centres, gradients across polygons,
// blending, canvases made one after another starting clean, and pictures of a part.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "render/software_canvas.hpp"

namespace torlune::render {
namespace {

TEST(SoftwareCanvas, FillsExactlyThePixelsWhoseCentresAreInside) {
  SoftwareCanvas c(8, 8);
  c.draw_rect({2, 1, 3, 4}, Color{1, 0, 0, 1});
  const Image img = c.image();
  int filled = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 5;
      EXPECT_EQ(img.pixel(x, y).a, inside ? 255 : 0) << x << "," << y;
      filled += img.pixel(x, y).a > 0;
    }
  EXPECT_EQ(filled, 12);
  EXPECT_EQ(img.pixel(3, 2), (Rgba8{255, 0, 0, 255}));
}

TEST(SoftwareCanvas, PointColoursMakeAGradientAndHalfAlphaBlends) {
  SoftwareCanvas c(10, 4);
  // A concave polygon (an L) with a left-to-right gradient: filled row by row.
  std::vector<Vec2> pts{{0, 0}, {10, 0}, {10, 2}, {5, 2}, {5, 4}, {0, 4}};
  std::vector<Color> cols;
  for (Vec2 p : pts) cols.push_back(Color{p.x / 10.0f, 0, 1 - p.x / 10.0f, 1});
  c.draw_polygon(pts, cols);
  c.draw_rect({0, 0, 10, 4}, Color{1, 1, 1, 0.5f});
  const Image img = c.image();
  EXPECT_EQ(img.pixel(8, 3).a, 128);  // outside the L: only the half-white layer
  EXPECT_EQ(img.pixel(8, 1).a, 255);
  // Left red is low, right red is high, each lifted half way to white.
  EXPECT_NEAR(img.pixel(0, 0).r, (0.05 * 0.5 + 0.5) * 255, 2);
  EXPECT_NEAR(img.pixel(9, 0).r, (0.95 * 0.5 + 0.5) * 255, 2);
}

TEST(SoftwareCanvas, ACanvasAfterAnotherStartsClean) {
  {
    SoftwareCanvas first(32, 32);
    first.draw_circle({16, 16}, 12, Color{0, 1, 0, 1});
    EXPECT_GT(first.image().pixel(16, 16).a, 0);
  }
  SoftwareCanvas second(16, 16);  // reuses the first one's buffer
  const Image img = second.image();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(img.pixel(x, y).a, 0) << x << "," << y;
  second.draw_line({0, 8}, {16, 8}, Color{1, 1, 1, 1}, 2);
  EXPECT_EQ(second.image().pixel(8, 8).a, 255);
}

// Even-odd rule at one point, written the plain way.
bool inside(const std::vector<Vec2>& pts, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec2 a = pts[j], b = pts[i];
    if ((a.y <= p.y) != (b.y <= p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

// Random star-like polygons (convex and not, some crossing the canvas edge) with one gradient
// and an alpha, each on a clear canvas: the covered pixels are exactly those whose centre is
// inside, each with the gradient's colour at its centre.
TEST(SoftwareCanvas, PolygonsMatchAPlainPixelByPixelFill) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int round = 0; round < 40; ++round) {
    const int n = 3 + round % 9;
    const Vec2 centre{u(rng) * 48 - 4, u(rng) * 40 - 4};
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
      const float ang = 6.2831853f * (i + 0.3f * u(rng)) / n, r = 4 + u(rng) * 20;
      pts.push_back(centre + Vec2{std::cos(ang) * r, std::sin(ang) * r * 0.8f});
    }
    const float alpha = round % 3 == 0 ? 0.6f : 1.0f;
    const Vec2 g{u(rng) * 0.02f, u(rng) * 0.02f};
    auto colour_at = [&](Vec2 p) { return Color{0.2f + g.x * p.x, 0.3f + g.y * p.y, 0.9f - g.x * p.x, alpha}; };
    std::vector<Color> cols;
    for (Vec2 p : pts) cols.push_back(colour_at(p));
    SoftwareCanvas c(40, 32);
    c.draw_polygon(pts, cols);
    const Image img = c.image();
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 40; ++x) {
        const Vec2 centre_px{x + 0.5f, y + 0.5f};
        const Rgba8 got = img.pixel(x, y);
        if (!inside(pts, centre_px)) {
          ASSERT_EQ(got.a, 0) << "round " << round << " at " << x << "," << y;
          continue;
        }
        const Rgba8 want = Rgba8::from(colour_at(centre_px));
        ASSERT_NEAR(got.a, want.a, 1) << "round " << round << " at " << x << "," << y;
        ASSERT_NEAR(got.r, want.r, 1) << "round " << round << " at " << x << "," << y;
        ASSERT_NEAR(got.g, want.g, 1) << "round " << round << " at " << x << "," << y;
        ASSERT_NEAR(got.b, want.b, 1) << "round " << round << " at " << x << "," << y;
      }
  }
}

// Added light: colour times alpha summed and held at white, alpha raised by half of it.
TEST(SoftwareCanvas, AddedLightSumsAndSaturates) {
  SoftwareCanvas c(4, 1);
  c.draw_rect({0, 0, 4, 1}, Color{0.5f, 0.1f, 0, 1});
  c.set_blend_mode(BlendMode::Add);
  c.draw_rect({2, 0, 2, 1}, Color{0.8f, 0.2f, 0.4f, 0.5f});
  const Image img = c.image();
  EXPECT_EQ(img.pixel(0, 0), (Rgba8{128, 26, 0, 255}));
  EXPECT_EQ(img.pixel(3, 0), (Rgba8{230, 51, 51, 255}));
}

TEST(SoftwareCanvas, TakesThePictureOfAPartAndEndsClear) {
  SoftwareCanvas c(32, 24);
  EXPECT_TRUE(c.drawn_bounds().empty());
  c.draw_rect({4, 3, 10, 6}, Color{1, 0, 0, 1});
  c.draw_rect({20, 15, 2, 2}, Color{0, 0, 1, 0.5f});
  const Image whole = c.image();
  ASSERT_EQ(whole.alpha_bounds(), (render::PixelRect{4, 3, 18, 14}));
  const render::PixelRect drawn = c.drawn_bounds();  // may hold a pixel's margin more
  EXPECT_TRUE(drawn.x <= 4 && drawn.y <= 3 && drawn.x + drawn.w >= 22 && drawn.y + drawn.h >= 17);
  EXPECT_TRUE(drawn.x >= 3 && drawn.y >= 2 && drawn.x + drawn.w <= 23 && drawn.y + drawn.h <= 18);
  // A region cut across the drawing, reaching past the canvas's left edge.
  const render::PixelRect part{-2, 5, 20, 12};
  const Image cut = c.take_image(part);
  ASSERT_EQ(cut.width(), 20);
  ASSERT_EQ(cut.height(), 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(cut.pixel(x, y), whole.pixel(x - 2, y + 5)) << x << "," << y;
  // Everything is gone, inside the region and out of it.
  EXPECT_TRUE(c.drawn_bounds().empty());
  EXPECT_TRUE(c.image().alpha_bounds().empty());
  c.draw_rect({0, 0, 1, 1}, Color{0, 1, 0, 1});
  EXPECT_EQ(c.take_image().alpha_bounds(), (render::PixelRect{0, 0, 1, 1}));
}

}  // namespace
}  // namespace torlune::render

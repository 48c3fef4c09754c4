// The CPU back end of the drawing API: coverage by pixel centres, gradients across polygons,
// blending, and canvases made one after another starting clean.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace torlune::render

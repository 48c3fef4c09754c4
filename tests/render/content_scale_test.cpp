// Fitting the 1152x648 reference into windows of other shapes, and pointer conversion.
#include <gtest/gtest.h>

#include "render/content_scale.hpp"

namespace torlune::render {
namespace {

TEST(ContentScale, ViewportAndCanvasPerAspectMode) {
  const Vec2 ref{1152, 648};
  struct Case {
    const char* name;
    Vec2 drawable;
    StretchAspect aspect;
    Rect2 viewport;
    Vec2 canvas;
  };
  const Case cases[] = {
      {"same size", {1152, 648}, StretchAspect::Keep, {0, 0, 1152, 648}, {1152, 648}},
      {"keep: wider window gets side bars", {1600, 648}, StretchAspect::Keep, {224, 0, 1152, 648}, {1152, 648}},
      {"keep: taller window gets top bars", {1152, 1000}, StretchAspect::Keep, {0, 176, 1152, 648}, {1152, 648}},
      {"keep: 1080p doubles to 1.667", {1920, 1080}, StretchAspect::Keep, {0, 0, 1920, 1080}, {1152, 648}},
      {"expand: wider window shows more width", {1600, 648}, StretchAspect::Expand, {0, 0, 1600, 648}, {1600, 648}},
      {"expand: phone portrait shows more height", {1080, 2340}, StretchAspect::Expand, {0, 0, 1080, 2340},
       {1152, 2496}},
      {"ignore: stretched", {500, 500}, StretchAspect::Ignore, {0, 0, 500, 500}, {1152, 648}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    ContentScale cs = ContentScale::compute(ref, tc.drawable, tc.aspect);
    EXPECT_TRUE(cs.viewport.is_equal_approx(tc.viewport, 0.01f));
    EXPECT_TRUE(cs.canvas_size.is_equal_approx(tc.canvas, 0.01f));
    // The canvas exactly covers the viewport.
    EXPECT_TRUE((cs.canvas_size * cs.scale).is_equal_approx(cs.viewport.size, 0.01f));
  }
}

TEST(ContentScale, PointerToCanvasWithHiDpiAndBars) {
  // A 2x HiDPI window of 800x300 points (1600x600 pixels), keep aspect: bars left and right.
  ContentScale cs = ContentScale::compute({1152, 648}, {1600, 600}, StretchAspect::Keep);
  Vec2 window{800, 300}, drawable{1600, 600};
  // Scale 600/648; viewport width 1066.67 centred at x = 266 (whole pixels).
  EXPECT_TRUE(cs.window_to_canvas({133, 0}, window, drawable).is_equal_approx({0, 0}, 0.01f));
  EXPECT_TRUE(cs.window_to_canvas({400, 150}, window, drawable).is_equal_approx({576.72f, 324}, 0.05f));
  // Points on a bar fall outside the canvas.
  EXPECT_LT(cs.window_to_canvas({10, 10}, window, drawable).x, 0);
}

TEST(ContentScale, DegenerateSizesDoNotDivideByZero) {
  ContentScale cs = ContentScale::compute({1152, 648}, {0, 0}, StretchAspect::Keep);
  EXPECT_EQ(cs.canvas_size, Vec2(1152, 648));
  EXPECT_EQ(cs.window_to_canvas({5, 5}, {0, 0}, {0, 0}), Vec2(5, 5));
}

}  // namespace
}  // namespace torlune::render

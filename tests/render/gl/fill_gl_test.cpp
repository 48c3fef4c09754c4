// The GL back end's cheaper fill keeps every picture as it was: turned clips kept by the shaders
// (nested, in the window and in render targets), shapes reaching far outside the window cut at
// its edges with their colours and texture coordinates intact, and opaque shapes drawn without
// blending in their own batches, in order with the blended ones around them.
#include <gtest/gtest.h>

#include "render/gl_fixture.hpp"
#include "render/texture.hpp"

namespace torlune::render {
namespace {

using test::GlTest;

// Two 60x60 squares turned 45 degrees about (70, 70) and (100, 70): their common part is a
// smaller diamond about (85, 70). Drawn into the window or into a target copied to the window.
TEST_F(GlTest, NestedTurnedClipsKeepOnlyTheirCommonPart) {
  auto draw = [](Canvas& c) {
    c.set_transform(Transform2D::make({70, 70}, engine::PI / 4));
    c.push_clip(Rect2{-30, -30, 60, 60});
    c.set_transform(Transform2D::make({100, 70}, engine::PI / 4));
    c.push_clip(Rect2{-30, -30, 60, 60});
    c.set_transform(Transform2D{});
    c.draw_rect(Rect2{0, 0, 200, 150}, Color(0, 1, 0));
    c.pop_clip();
    c.pop_clip();
  };
  for (bool into_target : {false, true}) {
    SCOPED_TRACE(into_target ? "render target" : "window");
    begin(Color::black());
    RenderTargetPtr target;  // alive until the frame is read back
    if (into_target) {
      target = gl().create_target(200, 150);
      gl().begin_target(target, Color::black());
      draw(gl());
      gl().end_target();
      gl().draw_texture(target->texture(), {0, 0});
    } else {
      draw(gl());
    }
    const Image img = finish();
    const Rgba8 green{0, 255, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(img.pixel(85, 70), green);   // inside both
    EXPECT_EQ(img.pixel(85, 50), green);   // near the common part's top tip
    EXPECT_EQ(img.pixel(55, 70), black);   // inside the first only
    EXPECT_EQ(img.pixel(115, 70), black);  // inside the second only
    EXPECT_EQ(img.pixel(85, 35), black);   // above the common part, inside the covering box
  }
}

// A quad spanning far beyond both sides of the window, shaded left to right: what shows is the
// middle of the ramp, at the colour it has there.
TEST_F(GlTest, ShapesReachingFarOutsideKeepTheirShading) {
  const float left = -3000, right = WIDTH + 3000.0f;
  auto expected = [&](int x) { return (float(x) + 0.5f - left) / (right - left); };
  Image ramp(2, 1);
  ramp.set_pixel(0, 0, {255, 0, 0, 255});
  ramp.set_pixel(1, 0, {0, 0, 255, 255});
  auto texture = Texture::from_image(std::move(ramp), "ramp");
  struct Case {
    const char* name;
    bool textured;
  };
  for (const Case& c : {Case{"coloured", false}, Case{"textured", true}}) {
    SCOPED_TRACE(c.name);
    begin(Color::black());
    const Vec2 p[4] = {{left, -500}, {right, -500}, {right, HEIGHT + 500.0f}, {left, HEIGHT + 500.0f}};
    if (c.textured) {
      // Texel centres at u = 0.25 and 0.75 of a linearly filtered two-texel ramp.
      const Vec2 uv[4] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0.5f}};
      gl().draw_colored_polygon(p, Color::white(), uv, texture);
    } else {
      const Color cols[4] = {Color(1, 0, 0), Color(0, 0, 1), Color(0, 0, 1), Color(1, 0, 0)};
      gl().draw_polygon(p, cols);
    }
    // A triangle wholly outside the window leaves it as it was.
    const Vec2 away[3] = {{-400, 10}, {-300, 10}, {-350, 90}};
    gl().draw_colored_polygon(away, Color::white());
    const Image img = finish();
    for (int x : {0, WIDTH / 2, WIDTH - 1}) {
      SCOPED_TRACE(x);
      const Rgba8 px = img.pixel(x, HEIGHT / 2);
      EXPECT_NEAR(px.r, 255 * (1 - expected(x)), 2);
      EXPECT_NEAR(px.b, 255 * expected(x), 2);
      EXPECT_EQ(px.g, 0);
    }
  }
}

// Half-clear red, then an opaque green square over part of it, then half-clear blue over part of
// both: each region shows what the three give in that order, whether the opaque shape is large
// enough for a batch of its own or small enough to join the blended one.
TEST_F(GlTest, OpaqueShapesKeepTheirPlaceAmongBlendedOnes) {
  for (float side : {120.0f, 20.0f}) {
    SCOPED_TRACE(side);
    begin(Color::black());
    gl().draw_rect(Rect2{0, 0, 200, 150}, Color(1, 0, 0, 0.5f));
    gl().draw_rect(Rect2{20, 20, side, side}, Color(0, 1, 0));
    gl().draw_rect(Rect2{10, 10, 15, 15}, Color(0, 0, 1, 0.5f));
    const Image img = finish();
    EXPECT_NEAR(img.pixel(5, 5).r, 128, 2);  // red alone
    const Rgba8 green = img.pixel(30, 30);   // the opaque square hides the red
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 255);
    const Rgba8 over = img.pixel(22, 22);  // blue over the green
    EXPECT_EQ(over.r, 0);
    EXPECT_NEAR(over.g, 128, 2);
    EXPECT_NEAR(over.b, 128, 2);
    const Rgba8 beside = img.pixel(12, 12);  // blue over the red
    EXPECT_NEAR(beside.r, 64, 2);
    EXPECT_EQ(beside.g, 0);
    EXPECT_NEAR(beside.b, 128, 2);
  }
}

}  // namespace
}  // namespace torlune::render

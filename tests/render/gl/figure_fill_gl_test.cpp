// The figures' cheaper fill draws the same pixels. The banded outline draws what the outline
// shader draws, and a picture cut to its visible part draws what the whole picture draws: a
// figure-like picture (a soft-edged body, a one-texel line, a half-clear band, a part touching
// the picture's edge) at the widths the figures use and beyond, drawn smaller, at its size and
// larger, mirrored, plain, tinted, brightened and half faded, over a coloured ground, each pair
// through the GL back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/gl_fixture.hpp"
#include "render/clear_margins.hpp"
#include "render/golden.hpp"
#include "render/material.hpp"
#include "render/outline_bake.hpp"
#include "render/recording_canvas.hpp"
#include "render/texture.hpp"

namespace torlune::render {
namespace {

using test::GlTest;

// 48x40: a disc with a soft rim, a one-texel diagonal line, a half-clear band, and a block
// running off the right edge.
TexturePtr figure_picture() {
  Image img(48, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) {
      const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 20);
      const double body = std::clamp(12.0 - d, 0.0, 1.0);  // one texel of soft rim
      if (body > 0) img.set_pixel(x, y, {230, 180, 60, std::uint8_t(std::lround(255 * body))});
      if (x == y + 2 && x > 28 && x < 40) img.set_pixel(x, y, {40, 200, 90, 255});
      if (y >= 34 && y < 37 && x > 4 && x < 30) img.set_pixel(x, y, {200, 60, 200, 128});
      if (x >= 42 && y >= 4 && y < 14) img.set_pixel(x, y, {90, 120, 240, 255});
    }
  return Texture::from_image(std::move(img), "figure");
}

TEST_F(GlTest, BandedOutlineLooksLikeTheOutlineShader) {
  auto picture = figure_picture();
  struct Case {
    const char* name;
    float width;
    Color outline;
    float scale;
    Color tint;
  };
  const Case cases[] = {
      {"thin, drawn smaller", 1.3f, Color(0.06f, 0.05f, 0.09f, 1), 0.7f, Color(1, 1, 1, 1)},
      {"thin, at size", 2.0f, Color(0.06f, 0.05f, 0.09f, 1), 1.0f, Color(1, 1, 1, 1)},
      {"thin, larger", 2.0f, Color(0.06f, 0.05f, 0.09f, 1), 2.5f, Color(1, 1, 1, 1)},
      {"wide and light", 5.0f, Color(1, 1, 1, 1), 1.5f, Color(1, 1, 1, 1)},
      {"tinted", 2.0f, Color(0.06f, 0.05f, 0.09f, 1), 1.5f, Color(1.0f, 0.45f, 0.4f, 1)},
      {"brightened", 2.0f, Color(0.06f, 0.05f, 0.09f, 1), 1.5f, Color(2.2f, 2.2f, 2.2f, 1)},
      {"half faded", 2.0f, Color(0.9f, 0.2f, 0.1f, 0.8f), 1.5f, Color(1, 1, 1, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto material = Material::outline(c.width, c.outline);
    RecordingCanvas rec;
    rec.set_material(material);
    rec.set_modulate(c.tint);
    rec.draw_texture_rect(picture, Rect2{10, 10, 48 * c.scale, 40 * c.scale});
    std::vector<DrawCommand> commands = rec.commands();
    ASSERT_EQ(commands.size(), 1u);
    Image live, baked;
    for (bool bake : {false, true}) {
      SCOPED_TRACE(bake ? "banded" : "outline shader");
      DrawCommand command = commands[0];
      if (bake) ASSERT_TRUE(band_outline(command));
      EXPECT_EQ(command.state.material != material, bake);
      begin(Color::rgba8(60, 90, 140));
      gl().replay(std::move(command));
      (bake ? baked : live) = finish();
    }
    EXPECT_EQ(gl().shader_error(*banded_outline_shader()), "");
    const test::ImageDiff diff = test::compare_images(live, baked, 0);
    EXPECT_EQ(diff.pixels_over, 0) << "largest difference " << diff.max_channel_diff;
    // The outline is there: a dark or light rim just left of the disc.
    const Rgba8 rim = baked.pixel(int(10 + (16 - 12.5f) * c.scale), int(10 + 20 * c.scale));
    EXPECT_NE(rim, (Rgba8{60, 90, 140, 255}));
  }
}

// The figure in the middle of a clear 96x80 square, as a frame of an animation holds it.
TexturePtr framed_figure() {
  const TexturePtr figure = figure_picture();
  Image img(96, 80);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) img.set_pixel(30 + x, 22 + y, figure->image().pixel(x, y));
  return Texture::from_image(std::move(img), "framed");
}

TEST_F(GlTest, APictureCutToItsVisiblePartDrawsTheSamePixels) {
  auto picture = framed_figure();
  const Rect2 whole{{0, 0}, picture->size()};
  struct Case {
    const char* name;
    Rect2 rect;
    Rect2 src;
    BlendMode blend;
    TextureFilter filter;
    MaterialPtr material;
  };
  const Case cases[] = {
      {"at size", {4, 4, 96, 80}, whole, BlendMode::Mix, TextureFilter::Linear, nullptr},
      {"smaller", {4, 4, 67, 56}, whole, BlendMode::Mix, TextureFilter::Linear, nullptr},
      {"larger, added", {-20, -10, 240, 200}, whole, BlendMode::Add, TextureFilter::Linear, nullptr},
      {"mirrored", {4, 4, 130, 108}, {{96, 80}, {-96, -80}}, BlendMode::Mix, TextureFilter::Linear, nullptr},
      {"a region, nearest", {10, 10, 120, 100}, {{20, 10}, {60, 50}}, BlendMode::Mix, TextureFilter::Nearest,
       nullptr},
      {"outlined", {4, 4, 150, 125}, whole, BlendMode::Mix, TextureFilter::Linear,
       Material::outline(3.0f, Color(0.06f, 0.05f, 0.09f, 1))},
      {"outlined, mirrored", {4, 4, 80, 66}, {{96, 0}, {-96, 80}}, BlendMode::Mix, TextureFilter::Linear,
       Material::outline(2.0f, Color(1, 1, 1, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCanvas rec;
    rec.set_blend_mode(c.blend);
    rec.set_texture_filter(c.filter);
    rec.set_material(c.material);
    rec.set_modulate(Color(1, 0.8f, 0.9f, 0.9f));
    rec.draw_texture_rect_region(picture, c.rect, c.src);
    DrawCommand whole_draw = rec.commands()[0];
    if (c.material) ASSERT_TRUE(band_outline(whole_draw));
    DrawCommand cut = whole_draw;
    ASSERT_TRUE(trim_clear_margins(cut));
    EXPECT_LT(std::fabs(cut.rect.size.x * cut.rect.size.y), std::fabs(c.rect.size.x * c.rect.size.y) * 0.8f);
    Image before, after;
    for (bool trimmed : {false, true}) {
      begin(Color::rgba8(60, 90, 140));
      gl().replay(trimmed ? cut : whole_draw);
      (trimmed ? after : before) = finish();
    }
    // The rasterizer reads each pixel's place through a smaller quad: at most a step of rounding.
    const test::ImageDiff diff = test::compare_images(before, after, 1);
    EXPECT_EQ(diff.pixels_over, 0) << "largest difference " << diff.max_channel_diff;
  }
}

TEST(ClearMargins, OnlyPicturesWhoseClearPixelsChangeNothingAreCut) {
  auto picture = framed_figure();
  auto glow = Material::create(Shader::create("void fragment() { COLOR = vec4(1.0); }"));
  struct Case {
    const char* name;
    BlendMode blend;
    TextureFilter filter;
    MaterialPtr material;
    bool tile;
    bool cut;
  };
  const Case cases[] = {
      {"mixed", BlendMode::Mix, TextureFilter::Linear, nullptr, false, true},
      {"added", BlendMode::Add, TextureFilter::Nearest, nullptr, false, true},
      {"outlined", BlendMode::Mix, TextureFilter::Linear, Material::outline(2, Color(0, 0, 0, 1)), false, true},
      // A clear texel still adds its colour when premultiplied, and darkens when multiplied.
      {"premultiplied", BlendMode::PremultipliedAlpha, TextureFilter::Linear, nullptr, false, false},
      {"multiplied", BlendMode::Multiply, TextureFilter::Linear, nullptr, false, false},
      // A shader of its own may draw anywhere; mipmaps reach further than a texel.
      {"own shader", BlendMode::Mix, TextureFilter::Linear, glow, false, false},
      {"mipmaps", BlendMode::Mix, TextureFilter::LinearMipmaps, nullptr, false, false},
      {"tiled", BlendMode::Mix, TextureFilter::Linear, nullptr, true, false},
  };
  for (const Case& c : cases) {
    RecordingCanvas rec;
    rec.set_blend_mode(c.blend);
    rec.set_texture_filter(c.filter);
    rec.set_material(c.material);
    rec.draw_texture_rect(picture, Rect2{0, 0, 96, 80}, c.tile);
    DrawCommand command = rec.commands()[0];
    EXPECT_EQ(trim_clear_margins(command), c.cut) << c.name;
    if (!c.cut) EXPECT_EQ(command.rect, (Rect2{0, 0, 96, 80})) << c.name;
  }
  // The visible part with a texel of margin for the filter (the figure's texels span 34..77 by
  // 26..59), in its place on the target (drawn at twice its size from x 100).
  RecordingCanvas rec;
  rec.draw_texture_rect(picture, Rect2{100, 0, 192, 160});
  DrawCommand command = rec.commands()[0];
  ASSERT_TRUE(trim_clear_margins(command));
  EXPECT_EQ(command.src, (Rect2{33, 25, 46, 36}));
  EXPECT_EQ(command.rect, (Rect2{166, 50, 92, 72}));
  // A drawn part with nothing visible in it: nothing left to draw.
  RecordingCanvas corner;
  corner.draw_texture_rect_region(picture, Rect2{0, 0, 20, 20}, Rect2{0, 0, 20, 20});
  command = corner.commands()[0];
  ASSERT_TRUE(trim_clear_margins(command));
  EXPECT_FALSE(command.rect.has_area());
  // A wholly clear picture is left as it was asked for.
  auto clear = Texture::from_image(Image(16, 16), "clear");
  RecordingCanvas none;
  none.draw_texture_rect(clear, Rect2{0, 0, 16, 16});
  command = none.commands()[0];
  EXPECT_FALSE(trim_clear_margins(command));
  EXPECT_EQ(command.rect, (Rect2{0, 0, 16, 16}));
}

}  // namespace
}  // namespace torlune::render

// The figures' cheaper fill draws the same pixels. The banded outline draws what the outline
// shader draws, a picture cut to its visible part draws what the whole picture draws, and an
// outlined picture copied from the picture the GL back end keeps of it draws what the outline
// shader draws live: a figure-like picture (a soft-edged body, a one-texel line, a half-clear
// band, a part touching the picture's edge) at the widths the figures use and beyond, drawn
// smaller, at its size and larger, mirrored, plain, tinted, brightened and half faded, at
// fractions of a pixel, over a coloured ground, each pair through the GL back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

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
      if (bake) {
        ASSERT_TRUE(band_outline(command));
      }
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

// A band is only read through its GL copy: once uploaded its own pixels go, and reading them
// works them out again from the picture, identical, also when the picture let its own go.
TEST_F(GlTest, ABandLetsItsPixelsGoOnceUploadedAndWorksThemOutAgain) {
  for (bool picture_dropped : {false, true}) {
    SCOPED_TRACE(picture_dropped ? "picture read back" : "picture in memory");
    auto picture = figure_picture();
    const Image pixels = picture->image();
    if (picture_dropped) {
      picture->set_pixel_source([pixels] { return std::optional<Image>(pixels); });
      ASSERT_TRUE(picture->drop_pixels());
    }
    RecordingCanvas rec;
    rec.set_material(Material::outline(2.5f, Color(0.06f, 0.05f, 0.09f, 1)));
    rec.draw_texture_rect(picture, Rect2{20, 20, 96, 80});
    DrawCommand command = rec.commands().at(0);
    ASSERT_TRUE(band_outline(command));
    const ShaderParam* param = command.state.material->param("outline_band");
    ASSERT_TRUE(param && std::holds_alternative<TexturePtr>(*param));
    const TexturePtr band = std::get<TexturePtr>(*param);
    ASSERT_TRUE(band->pixels_in_memory());
    Image frames[2];
    for (Image& frame : frames) {
      begin(Color::rgba8(60, 90, 140));
      gl().replay(DrawCommand(command));
      frame = finish();
      EXPECT_FALSE(band->pixels_in_memory());
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(band->image(), outline_band(pixels, 2.5f));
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
    if (c.material) {
      ASSERT_TRUE(band_outline(whole_draw));
    }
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
    if (!c.cut) {
      EXPECT_EQ(command.rect, (Rect2{0, 0, 96, 80})) << c.name;
    }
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

// One outlined drawing of the figure as a figure's item records it: its transform (scale, mirror,
// a place within a pixel), its tint, banded and cut to its visible part.
DrawCommand outlined_figure(const TexturePtr& picture, const Transform2D& xf, Color tint, const MaterialPtr& material,
                            bool banded = true) {
  RecordingCanvas rec;
  rec.set_material(material);
  rec.set_transform(xf);
  rec.set_modulate(tint);
  rec.draw_texture_rect(picture, Rect2{-24, -20, 48, 40});
  DrawCommand c = rec.commands()[0];
  if (banded) band_outline(c);
  trim_clear_margins(c);
  return c;
}

TEST_F(GlTest, AKeptOutlineDrawsThePixelsOfTheLiveOutline) {
  auto picture = figure_picture();
  const MaterialPtr dark = Material::outline(2.6f, Color(0.06f, 0.05f, 0.09f, 1));
  struct Case {
    const char* name;
    Transform2D xf;
    Color tint;
    MaterialPtr material;
    bool banded;
    float surface;  // window pixels per canvas unit
  };
  const Case cases[] = {
      {"at size, on whole pixels", Transform2D::translation({80, 60}), Color(1, 1, 1, 1), dark, true, 1},
      // The outline reaches the picture's bottom edge, which runs through the pixels' centres.
      {"at size, edges through pixel centres", Transform2D::translation({80.5f, 60.5f}), Color(1, 1, 1, 1), dark, true,
       1},
      {"smaller, within a pixel", Transform2D::make({80.37f, 61.71f}, 0, {0.43f, 0.43f}), Color(1, 1, 1, 1), dark,
       true, 1},
      {"larger, mirrored", Transform2D::make({120.5f, 90.25f}, 0, {-2.3f, 2.3f}), Color(1, 1, 1, 1), dark, true, 1},
      {"tinted and faded", Transform2D::make({100.9f, 70.1f}, 0, {1.2f, 1.2f}), Color(1.0f, 0.45f, 0.4f, 0.6f), dark,
       true, 1},
      {"brightened, wide light outline", Transform2D::make({90.2f, 80.6f}, 0, {1.5f, 1.5f}), Color(2.2f, 2.2f, 2.2f, 1),
       Material::outline(5, Color(1, 1, 1, 0.8f)), true, 1},
      {"turned, unbanded", Transform2D::make({110.3f, 85.8f}, 0.35f, {1.1f, 1.1f}), Color(1, 1, 1, 1), dark, false, 1},
      {"on a window scaling its content", Transform2D::make({50.3f, 40.7f}, 0, {-0.8f, 0.8f}), Color(1, 1, 1, 1), dark,
       true, 1.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawCommand command = outlined_figure(picture, c.xf, c.tint, c.material, c.banded);
    // Frame 1 draws it live; frame 2 finds it again and keeps its picture; frame 3 copies it.
    Image frames[3];
    for (int f = 0; f < 3; ++f) {
      gl().begin_frame({WIDTH, HEIGHT}, Rect2{0, 0, float(WIDTH), float(HEIGHT)},
                       Vec2{float(WIDTH), float(HEIGHT)} / c.surface, Color::rgba8(60, 90, 140));
      gl().replay(command);
      frames[f] = finish();
      EXPECT_EQ(gl().stats().outlines_baked, f == 1 ? 1 : 0) << "frame " << f + 1;
      EXPECT_EQ(gl().stats().outlines_kept, f == 0 ? 0 : 1) << "frame " << f + 1;
    }
    // The kept picture holds the shader's colours in 8 bits a channel, where the live drawing
    // blends them unrounded: a step of rounding at most, on a few pixels.
    for (int f : {1, 2}) {
      const test::ImageDiff diff = test::compare_images(frames[0], frames[f], 1);
      EXPECT_EQ(diff.pixels_over, 0) << "frame " << f + 1 << ": largest difference " << diff.max_channel_diff;
      EXPECT_LE(test::compare_images(frames[0], frames[f], 0).pixels_over, 16) << "frame " << f + 1;
    }
    EXPECT_NE(frames[2], Image(WIDTH, HEIGHT, Rgba8{60, 90, 140, 255}));
  }
  EXPECT_EQ(gl().kept_outlines(), std::size(cases));
}

TEST_F(GlTest, AKeptOutlineMovedByWholePixelsIsCopiedThere) {
  auto picture = figure_picture();
  const MaterialPtr material = Material::outline(2, Color(0.06f, 0.05f, 0.09f, 1));
  // Binary fractions: moved by whole pixels, every corner keeps its place within its pixel.
  const Transform2D at = Transform2D::make({70.25f, 60.5f}, 0, {-1.25f, 1.25f});
  Image live;
  for (int f = 0; f < 2; ++f) {
    begin(Color::rgba8(60, 90, 140));
    gl().replay(outlined_figure(picture, at, Color(1, 1, 1, 1), material));
    if (f == 0) live = finish();
  }
  // 41 pixels right and 17 down (and under a clip that keeps all of it): the same picture.
  begin(Color::rgba8(60, 90, 140));
  DrawCommand moved = outlined_figure(picture, Transform2D::translation({41, 17}) * at, Color(1, 1, 1, 1), material);
  moved.state.clip = Rect2{0, 0, float(WIDTH), float(HEIGHT)};
  gl().replay(moved);
  const Image copied = finish();
  EXPECT_EQ(gl().stats().outlines_baked, 0);
  EXPECT_EQ(gl().stats().outlines_kept, 1);
  Image shifted(WIDTH, HEIGHT, Rgba8{60, 90, 140, 255});
  for (int y = 17; y < HEIGHT; ++y)
    for (int x = 41; x < WIDTH; ++x) shifted.set_pixel(x, y, live.pixel(x - 41, y - 17));
  // As above: a step of rounding at most.
  const test::ImageDiff diff = test::compare_images(shifted, copied, 1);
  EXPECT_EQ(diff.pixels_over, 0) << "largest difference " << diff.max_channel_diff;
}

TEST_F(GlTest, AnOutlineThatChangesEveryFrameIsDrawnLive) {
  const MaterialPtr material = Material::outline(2, Color(0.06f, 0.05f, 0.09f, 1));
  const Transform2D at = Transform2D::translation({60, 70});
  struct Case {
    const char* name;
    std::function<DrawCommand(const TexturePtr&, int)> frame;
  };
  const Case cases[] = {
      {"moving within pixels",
       [&](const TexturePtr& p, int f) {
         return outlined_figure(p, Transform2D::translation({0.37f * float(f), 0}) * at, Color(1, 1, 1, 1), material);
       }},
      {"flashing",
       [&](const TexturePtr& p, int f) { return outlined_figure(p, at, Color(1 + 0.1f * float(f), 1, 1, 1), material); }},
      {"outline pulsing",
       [&](const TexturePtr& p, int f) {
         return outlined_figure(p, at, Color(1, 1, 1, 1), Material::outline(2, Color(0.03f * float(f), 0, 0, 1)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = figure_picture();
    for (int f = 0; f < 30; ++f) {
      begin();
      gl().replay(c.frame(picture, f));
      gl().flush();
      EXPECT_EQ(gl().stats().outlines_baked + gl().stats().outlines_kept, 0) << "frame " << f + 1;
    }
    // Each picture remembers a few of its drawings at most, and none has a picture kept.
    EXPECT_EQ(gl().kept_outlines(), GlCanvas::KEPT_OUTLINES_PER_PICTURE);
    EXPECT_EQ(gl().kept_outline_bytes(), 0u);
    picture.reset();
    begin();
  }
}

TEST_F(GlTest, KeptOutlinesAreLetGoWithTheirPicturesAndWithinTheBudget) {
  const MaterialPtr material = Material::outline(2, Color(0.06f, 0.05f, 0.09f, 1));
  auto draw_twice = [&](const std::vector<TexturePtr>& pictures, const Transform2D& xf) {
    for (int f = 0; f < 2; ++f) {
      begin();
      for (const TexturePtr& p : pictures) gl().replay(outlined_figure(p, xf, Color(1, 1, 1, 1), material));
      gl().flush();
    }
  };
  // A kept picture goes in the frame after its picture does.
  auto picture = figure_picture();
  draw_twice({picture}, Transform2D::translation({60.5f, 50}));
  EXPECT_EQ(gl().kept_outlines(), 1u);
  const std::size_t one = gl().kept_outline_bytes();
  EXPECT_GT(one, 0u);
  picture.reset();
  begin();
  EXPECT_EQ(gl().kept_outlines(), 0u);
  EXPECT_EQ(gl().kept_outline_bytes(), 0u);

  // A drawing not drawn for a while goes too.
  picture = figure_picture();
  draw_twice({picture}, Transform2D::translation({60.5f, 50}));
  for (std::uint64_t f = 0; f <= GlCanvas::KEPT_OUTLINE_FRAMES; ++f) begin();
  EXPECT_EQ(gl().kept_outlines(), 0u);

  // Ten figures' frames against room for four: the least recently drawn go, and the ones drawn
  // now are copied from their pictures.
  gl().set_kept_outline_budget(4 * one);
  std::vector<TexturePtr> pictures;
  for (int i = 0; i < 10; ++i) pictures.push_back(figure_picture());
  for (const TexturePtr& p : pictures) draw_twice({p}, Transform2D::translation({60.5f, 50}));
  EXPECT_EQ(gl().kept_outline_bytes(), 4 * one);
  draw_twice({pictures[9], pictures[8]}, Transform2D::translation({60.5f, 50}));
  EXPECT_EQ(gl().stats().outlines_kept, 2);
  // Budget lowered: at the next frame only what fits is kept.
  gl().set_kept_outline_budget(one);
  begin();
  EXPECT_EQ(gl().kept_outline_bytes(), one);
}

}  // namespace
}  // namespace torlune::render

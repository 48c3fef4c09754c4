// Pixel tests of the GL back end against golden pictures (offscreen driver).
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <optional>

#include "render/gl_fixture.hpp"
#include "render/golden.hpp"
#include "render/material.hpp"
#include "render/texture.hpp"
#include "render/sprite_frames.hpp"

namespace torlune::render {
namespace {

using test::GlTest;
using test::match_golden;

// A 24x24 frame: red corners, green edges, blue centre, with 6-texel margins.
TexturePtr nine_slice_texture() {
  Image img(24, 24, {0, 0, 255, 255});
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      bool edge_x = x < 6 || x >= 18, edge_y = y < 6 || y >= 18;
      if (edge_x && edge_y) img.set_pixel(x, y, {220, 30, 30, 255});
      else if (edge_x || edge_y) img.set_pixel(x, y, {30, 200, 60, 255});
    }
  }
  return Texture::from_image(std::move(img), "nine");
}

// An opaque disc of radius 10 in the middle of a transparent 32x32 picture.
TexturePtr disc_texture() {
  Image img(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (std::hypot(x + 0.5 - 16, y + 0.5 - 16) <= 10) img.set_pixel(x, y, {240, 200, 40, 255});
  return Texture::from_image(std::move(img), "disc");
}

TEST_F(GlTest, ReportsAGl33CoreOrGles3Context) {
  std::string v = gl().version_string();
  EXPECT_FALSE(v.empty());
  EXPECT_EQ(gl().gl().gles, window().is_gles());
}

TEST_F(GlTest, PixelsLandWhereTheCanvasPutsThem) {
  // A red square at the top left and a blue one at the bottom right catch a flipped read-back.
  begin(Color::black());
  gl().draw_rect(Rect2{0, 0, 10, 10}, Color(1, 0, 0));
  gl().draw_rect(Rect2{WIDTH - 10.0f, HEIGHT - 10.0f, 10, 10}, Color(0, 0, 1));
  Image img = finish();
  ASSERT_EQ(img.width(), WIDTH);
  EXPECT_EQ(img.pixel(2, 2), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.pixel(WIDTH - 3, HEIGHT - 3), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(img.pixel(WIDTH / 2, HEIGHT / 2), (Rgba8{0, 0, 0, 255}));
}

TEST_F(GlTest, ModulateAboveOneBrightensTextures) {
  // Tints are not clamped: a 40% grey texture modulated by 2.5 comes out white.
  auto grey = Texture::from_image(Image(4, 4, {102, 102, 102, 255}));
  begin(Color::black());
  gl().set_modulate(Color(2.5f, 2.5f, 2.5f, 1));
  gl().draw_texture_rect(grey, Rect2{0, 0, 20, 20});
  gl().set_modulate(Color(1.5f, 1.0f, 0.5f, 1));
  gl().draw_texture_rect(grey, Rect2{30, 0, 20, 20});
  Image img = finish();
  EXPECT_EQ(img.pixel(10, 10), (Rgba8{255, 255, 255, 255}));
  Rgba8 p = img.pixel(40, 10);
  EXPECT_NEAR(p.r, 153, 2);
  EXPECT_NEAR(p.g, 102, 2);
  EXPECT_NEAR(p.b, 51, 2);
}

TEST_F(GlTest, ClipRectangleCutsDrawing) {
  begin(Color::black());
  gl().push_clip(Rect2{20, 20, 30, 30});
  gl().draw_rect(Rect2{0, 0, 100, 100}, Color(0, 1, 0));
  gl().pop_clip();
  Image img = finish();
  EXPECT_EQ(img.pixel(25, 25), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(img.pixel(19, 25), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(img.pixel(25, 50), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(img.pixel(60, 60), (Rgba8{0, 0, 0, 255}));
}

TEST_F(GlTest, BlendModesMatchGolden) {
  begin(Color::rgba8(128, 128, 128));
  gl().draw_rect(Rect2{0, 0, WIDTH / 2.0f, float(HEIGHT)}, Color::rgba8(30, 60, 160));
  const BlendMode modes[3] = {BlendMode::Mix, BlendMode::Add, BlendMode::Multiply};
  for (int i = 0; i < 3; ++i) {
    gl().set_blend_mode(modes[i]);
    float y = 32 + i * 64.0f;
    gl().draw_circle({WIDTH / 2.0f - 30, y}, 26, Color(1, 0.3f, 0.2f, 0.8f), true, -1, true);
    gl().draw_circle({WIDTH / 2.0f + 30, y}, 26, Color(0.2f, 1, 0.4f, 0.8f), true, -1, true);
    gl().draw_circle({WIDTH / 2.0f, y}, 20, Color(1, 1, 1, 0.5f));
  }
  Image img = finish();
  EXPECT_EQ(match_golden(img, "gl_blend_modes"), "");
  // Add never darkens, multiply never brightens the grey backdrop.
  Rgba8 add = img.pixel(WIDTH / 2 + 40, 96), mul = img.pixel(WIDTH / 2 + 40, 160);
  EXPECT_GE(add.r, 128);
  EXPECT_LE(mul.r, 128);
}

TEST_F(GlTest, NineSliceMatchesGolden) {
  auto tex = nine_slice_texture();
  begin();
  NineSlice m{6, 6, 6, 6};
  gl().set_texture_filter(TextureFilter::Nearest);
  gl().draw_nine_slice(tex, Rect2{8, 8, 120, 60}, {}, m);
  gl().draw_nine_slice(tex, Rect2{140, 8, 40, 170}, {}, m);
  NineSlice hollow = m;
  hollow.draw_center = false;
  gl().draw_nine_slice(tex, Rect2{8, 90, 100, 80}, {}, hollow, Color(1, 1, 1, 0.7f));
  gl().draw_nine_slice(tex, Rect2{200, 20, 8, 8}, {}, m);  // smaller than its margins
  Image img = finish();
  EXPECT_EQ(match_golden(img, "gl_nine_slice"), "");
  // Corners keep 6 px; the middle stretches.
  EXPECT_EQ(img.pixel(10, 10), (Rgba8{220, 30, 30, 255}));
  EXPECT_EQ(img.pixel(60, 10), (Rgba8{30, 200, 60, 255}));
  EXPECT_EQ(img.pixel(60, 40), (Rgba8{0, 0, 255, 255}));
}

TEST_F(GlTest, OutlineShaderMatchesGolden) {
  auto disc = disc_texture();
  auto thin = Material::outline(2, Color(0, 0, 0, 1));
  auto thick = Material::outline(5, Color(1, 1, 1, 1));
  EXPECT_EQ(gl().shader_error(*Shader::outline()), "");
  begin(Color::rgba8(60, 90, 140));
  gl().set_material(thin);
  gl().draw_texture_rect(disc, Rect2{16, 16, 64, 64});
  gl().set_material(thick);
  gl().draw_texture_rect(disc, Rect2{112, 16, 64, 64});
  gl().set_material(nullptr);
  gl().draw_texture_rect(disc, Rect2{16, 100, 64, 64});
  Image img = finish();
  EXPECT_EQ(match_golden(img, "gl_outline"), "");
  // A material that only sets `width` gets the default dark outline.
  auto only_width = Material::create(Shader::named("effect/outline_2d"));
  only_width->set_param("width", 2.0f);
  begin(Color::rgba8(60, 90, 140));
  gl().set_material(only_width);
  gl().draw_texture_rect(disc, Rect2{16, 16, 64, 64});
  EXPECT_LT(finish().pixel(48, 48 - 23).b, 40);
  // Just outside the disc: outline colour with the shader, backdrop without.
  EXPECT_LT(img.pixel(48, 48 - 23).r, 30);
  EXPECT_GT(img.pixel(144, 48 - 25).r, 220);
  EXPECT_EQ(img.pixel(48, 132 - 23), (Rgba8{60, 90, 140, 255}));
}

TEST_F(GlTest, RenderTargetMatchesGolden) {
  begin(Color::rgba8(20, 20, 20));
  auto target = gl().create_target(64, 48);
  gl().begin_target(target, Color(0.1f, 0.1f, 0.4f, 1));
  gl().draw_rect(Rect2{0, 0, 16, 16}, Color(1, 0, 0));  // top-left marker
  gl().draw_circle({40, 28}, 14, Color(1, 0.9f, 0.2f), true, -1, true);
  const Vec2 tri[3] = {{4, 44}, {24, 24}, {28, 44}};
  const Color cols[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  gl().draw_polygon(tri, cols);
  gl().end_target();
  // The target's texture drawn twice: plain, and rotated and tinted.
  gl().draw_texture(target->texture(), {8, 8});
  gl().set_transform(Transform2D::make({170, 110}, 0.5f, {1.5f, 1.5f}));
  gl().draw_texture(target->texture(), {-32, -24}, Color(1, 0.8f, 0.8f, 1));
  Image img = finish();
  EXPECT_EQ(match_golden(img, "gl_render_target"), "");
  // Not flipped: the red marker is at the top left of the first copy.
  EXPECT_EQ(img.pixel(12, 12), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.pixel(12, 50), (Rgba8{26, 26, 102, 255}));
}

TEST_F(GlTest, ShapesMatchGolden) {
  begin(Color::rgba8(250, 250, 245));
  Color ink = Color::rgba8(30, 30, 60);
  gl().draw_line({10, 10}, {120, 30}, ink, 1, true);
  gl().draw_line({10, 20}, {120, 40}, ink, 4, true);
  const Vec2 zig[5] = {{10, 60}, {40, 50}, {70, 75}, {100, 50}, {125, 65}};
  gl().draw_polyline(zig, Color::rgba8(200, 40, 40), 5, true);
  gl().draw_arc({190, 45}, 30, 0, 4.2f, 24, Color::rgba8(40, 120, 200), 6, true);
  gl().draw_ellipse({60, 120}, {45, 22}, Color::rgba8(90, 180, 90), true, -1, true);
  gl().draw_circle({190, 120}, 30, ink, false, 3, true);
  gl().draw_dashed_line({10, 170}, {240, 170}, ink, 2, 6);
  // Concave star.
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 ? 9.0f : 22.0f, a = -engine::PI / 2 + i * engine::PI / 5;
    star.push_back(Vec2{128, 120} + Vec2{std::cos(a), std::sin(a)} * r);
  }
  gl().draw_colored_polygon(star, Color::rgba8(240, 160, 20));
  Image img = finish();
  EXPECT_EQ(match_golden(img, "gl_shapes"), "");
  // The star's notch between two points stays empty (ear clipping, not a fan).
  EXPECT_EQ(img.pixel(137, 108), (Rgba8{250, 250, 245, 255}));
  EXPECT_EQ(img.pixel(128, 120), (Rgba8{240, 160, 20, 255}));
}

TEST_F(GlTest, ShaderParametersTimeAndFallback) {
  auto shader = Shader::create(R"(
uniform vec4 tint;
uniform float gain;
void fragment() { COLOR = vec4(tint.rgb * gain, 1.0) + vec4(fract(TIME), 0.0, 0.0, 0.0) * 0.0 + vec4(0.0, SCREEN_UV.x * 0.0, 0.0, 0.0); }
)");
  auto a = Material::create(shader);
  a->set_param("tint", Color(0.5f, 0.25f, 1, 1));
  a->set_param("gain", 1.0f);
  auto b = Material::create(shader);  // same program, other values
  b->set_param("tint", Color(0.5f, 0.25f, 1, 1));
  b->set_param("gain", 2.0f);
  auto broken = Material::create(Shader::create("void fragment() { COLOR = nonsense; }"));
  EXPECT_NE(gl().shader_error(*broken->shader()), "");
  begin(Color::black());
  gl().set_material(a);
  gl().draw_rect(Rect2{0, 0, 10, 10}, Color::white());
  gl().set_material(b);
  gl().draw_rect(Rect2{20, 0, 10, 10}, Color::white());
  gl().set_material(broken);  // draws as if there were no material
  gl().draw_rect(Rect2{40, 0, 10, 10}, Color(0, 1, 0));
  Image img = finish();
  Rgba8 pa = img.pixel(5, 5), pb = img.pixel(25, 5);
  EXPECT_NEAR(pa.r, 128, 1);
  EXPECT_NEAR(pa.g, 64, 1);
  EXPECT_EQ(pb.r, 255);
  EXPECT_NEAR(pb.g, 128, 1);
  EXPECT_EQ(img.pixel(45, 5), (Rgba8{0, 255, 0, 255}));
}

TEST_F(GlTest, BatchesConsecutiveDrawsOfOneTexture) {
  auto tex = disc_texture();
  auto other = nine_slice_texture();
  begin();
  for (int i = 0; i < 100; ++i) gl().draw_texture(tex, {float(i), 0});
  gl().draw_texture(other, {0, 50});
  gl().draw_texture(tex, {10, 60});  // over the other picture: drawn after it
  gl().flush();
  EXPECT_EQ(gl().stats().draw_calls, 3);
  EXPECT_EQ(gl().stats().commands, 102);
}

// A row of cards, each a large see-through panel (a flat batch of its own) with a picture and a
// small bar on it: each card's panel joins the panels before it, past the pictures and bars of
// the cards before, which it does not overlap, so the whole row is two draw calls. A shape over
// something drawn since the batch of its kind keeps its order. Either way the picture is the
// one drawn shape by shape (a flush after each).
TEST_F(GlTest, ShapesJoinAnEarlierBatchOnlyPastWhatTheyDoNotOverlap) {
  auto disc = disc_texture();
  struct Case {
    const char* what;
    float step;  // from one card to the next
    int draw_calls;
  };
  const Case cases[] = {
      {"cards apart", 42, 2},
      {"panels touching", 40, 2},
      {"each panel over the card before", 30, 2 * 5},
  };
  for (const Case& c : cases) {
    auto draw = [&](bool one_by_one) {
      begin(Color::black());
      for (int i = 0; i < 5; ++i) {
        const float x = 4 + c.step * float(i);
        gl().draw_rect(Rect2{x, 10, 40, 110}, Color(0.1f, 0.2f, 0.5f, 0.75f));  // 4400 px: flat
        if (one_by_one) gl().flush();
        gl().draw_texture(disc, {x + 4, 20});
        if (one_by_one) gl().flush();
        gl().draw_rect(Rect2{x + 2, 60, 36, 6}, Color(0.9f, 0.3f, 0.2f, 0.8f));
        if (one_by_one) gl().flush();
      }
      Image picture = finish();
      return std::pair{std::move(picture), gl().stats().draw_calls};
    };
    const auto [batched, calls] = draw(false);
    const auto [reference, reference_calls] = draw(true);
    EXPECT_EQ(calls, c.draw_calls) << c.what;
    EXPECT_EQ(reference_calls, 15) << c.what;
    EXPECT_TRUE(batched == reference) << c.what << ": the picture changed";
  }
}

// Shapes that differ only in what the batches can hide from each other share one draw call, and
// each still draws as it would alone: small flat shapes among textured ones of one texture, and
// clipped shapes lying inside their clip among unclipped ones. A shape reaching out of its clip is
// still cut there.
TEST_F(GlTest, ShapesShareDrawCallsAndKeepTheirLook) {
  auto nine = nine_slice_texture();
  begin(Color::black());
  gl().draw_texture_rect(nine, Rect2{0, 0, 24, 24});
  gl().draw_rect(Rect2{30, 0, 10, 10}, Color(1, 0, 1));  // flat, between two textured draws
  gl().draw_texture_rect(nine, Rect2{50, 0, 24, 24});
  gl().push_clip(Rect2{0, 30, 40, 40});
  gl().draw_texture_rect(nine, Rect2{5, 35, 24, 24});  // inside its clip
  gl().pop_clip();
  gl().draw_rect(Rect2{45, 35, 10, 10}, Color(0, 1, 1, 0.5f));
  gl().flush();
  EXPECT_EQ(gl().stats().draw_calls, 1);
  EXPECT_EQ(gl().stats().uploads, 2);
  gl().push_clip(Rect2{0, 80, 20, 20});
  gl().draw_texture_rect(nine, Rect2{0, 80, 40, 40});  // crosses its clip
  gl().pop_clip();
  Image img = finish();
  struct Probe {
    int x, y;
    Rgba8 want;
  };
  const Probe probes[] = {{2, 2, {220, 30, 30, 255}},   {12, 12, {0, 0, 255, 255}},  {35, 5, {255, 0, 255, 255}},
                          {45, 5, {0, 0, 0, 255}},       {62, 12, {0, 0, 255, 255}}, {7, 37, {220, 30, 30, 255}},
                          {50, 40, {0, 128, 128, 255}},  {3, 83, {220, 30, 30, 255}}, {25, 83, {0, 0, 0, 255}}};
  for (const Probe& p : probes) {
    const Rgba8 got = img.pixel(p.x, p.y);
    EXPECT_NEAR(got.r, p.want.r, 1) << p.x << "," << p.y;
    EXPECT_NEAR(got.g, p.want.g, 1) << p.x << "," << p.y;
    EXPECT_NEAR(got.b, p.want.b, 1) << p.x << "," << p.y;
  }
}

// A picture changed after it was drawn, within one pass: what was drawn before shows the old
// picture, what is drawn after the new one.
TEST_F(GlTest, APictureChangedMidwayKeepsWhatWasDrawnBefore) {
  auto tex = Texture::from_image(Image(4, 4, {255, 0, 0, 255}));
  begin(Color::black());
  gl().draw_texture_rect(tex, Rect2{0, 0, 10, 10});
  gl().draw_texture_rect(tex, Rect2{0, 20, 10, 10});  // wait in the same batch
  tex->edit_image([](Image& img) { img = Image(4, 4, {0, 255, 0, 255}); });
  gl().draw_texture_rect(tex, Rect2{20, 0, 10, 10});
  Image img = finish();
  EXPECT_EQ(img.pixel(5, 5), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.pixel(5, 25), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.pixel(25, 5), (Rgba8{0, 255, 0, 255}));
}

TEST_F(GlTest, ScreenshotWritesAPng) {
  begin(Color(1, 0, 0));
  const char* dir = std::getenv("TORLUNE_TEST_ARTIFACTS");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/gl_screenshot.png";
  ASSERT_TRUE(gl().screenshot_png(path));
  auto back = Image::load_file(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), WIDTH);
  EXPECT_EQ(back->pixel(3, 3), (Rgba8{255, 0, 0, 255}));
}

// A texture that can read its pixels again lets them go once the GL copy holds them (and a
// sprite's frame until it is first drawn): the picture drawn is the same, its pixels come back
// unchanged the first time something asks, and a texture without a source, or one whose pixels
// were edited, keeps them.
TEST_F(GlTest, PixelsThatCanBeReadAgainAreLetGoOnceUploaded) {
  const Image disc = disc_texture()->image();
  int reads = 0;
  auto source = [&disc, &reads]() -> std::optional<Image> {
    ++reads;
    return disc;
  };
  auto kept = disc_texture();
  auto let_go = disc_texture();
  let_go->set_pixel_source(source);
  auto sprite = disc_texture();
  sprite->set_pixel_source(source);
  SpriteFrames frames;
  frames.add_frame("idle", sprite);
  EXPECT_FALSE(sprite->pixels_in_memory()) << "a sprite frame waits for its first draw";
  EXPECT_TRUE(let_go->pixels_in_memory());
  begin(Color::black());
  gl().draw_texture_rect(kept, Rect2{0, 0, 32, 32});
  gl().draw_texture_rect(let_go, Rect2{40, 0, 32, 32});
  gl().draw_texture_rect(sprite, Rect2{80, 0, 32, 32});
  Image img = finish();
  EXPECT_EQ(reads, 1) << "the sprite frame was read again for its upload";
  EXPECT_TRUE(kept->pixels_in_memory());
  EXPECT_FALSE(let_go->pixels_in_memory());
  EXPECT_FALSE(sprite->pixels_in_memory());
  for (int x : {16, 56, 96}) {
    EXPECT_EQ(img.pixel(x, 16), (Rgba8{240, 200, 40, 255})) << x;
    EXPECT_EQ(img.pixel(x - 15, 1), (Rgba8{0, 0, 0, 255})) << x;
  }
  // Drawn again: nothing is read.
  begin(Color::black());
  gl().draw_texture_rect(let_go, Rect2{40, 0, 32, 32});
  EXPECT_EQ(finish().pixel(56, 16), (Rgba8{240, 200, 40, 255}));
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(let_go->image(), disc);
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(let_go->pixels_in_memory());
  // Edited pixels are the texture's own: drawn, they stay.
  let_go->edit_image([](Image& i) { i.set_pixel(0, 0, {1, 2, 3, 255}); });
  begin(Color::black());
  gl().draw_texture_rect(let_go, Rect2{40, 0, 32, 32});
  finish();
  EXPECT_TRUE(let_go->pixels_in_memory());
  EXPECT_EQ(let_go->image().pixel(0, 0), (Rgba8{1, 2, 3, 255}));
  // A source that can no longer read them gives a clear picture of the same size.
  auto gone = disc_texture();
  gone->set_pixel_source([] { return std::optional<Image>(); });
  ASSERT_TRUE(gone->drop_pixels());
  EXPECT_EQ(gone->image().width(), 32);
  EXPECT_EQ(gone->image().pixel(16, 16).a, 0);
}

// A texture that reads its pixels again and is not drawn for a while lets its GL copy go too;
// drawn again it is uploaded from its pixels read back, and shows the same picture. One that
// keeps its own pixels, or one drawn every frame, keeps its GL copy.
TEST_F(GlTest, ReadableTexturesNotDrawnLatelyLetTheirGlCopyGo) {
  const Image disc = disc_texture()->image();
  int reads = 0;
  auto idle = disc_texture(), playing = disc_texture(), own = disc_texture();
  for (const TexturePtr& t : {idle, playing})
    t->set_pixel_source([&disc, &reads] {
      ++reads;
      return std::optional<Image>(disc);
    });
  auto draw = [&](bool with_idle) {
    begin(Color::black());
    gl().draw_texture_rect(playing, Rect2{0, 0, 32, 32});
    gl().draw_texture_rect(own, Rect2{40, 0, 32, 32});
    if (with_idle) gl().draw_texture_rect(idle, Rect2{80, 0, 32, 32});
    return finish();
  };
  const Image first = draw(true);
  EXPECT_EQ(reads, 0);
  const std::uint32_t own_name = own->gl_name(), playing_name = playing->gl_name();
  for (std::uint64_t f = 0; f < GlCanvas::UNDRAWN_TEXTURE_FRAMES + 60; ++f) draw(false);
  EXPECT_EQ(idle->gl_name(), 0u);
  EXPECT_EQ(playing->gl_name(), playing_name);
  EXPECT_EQ(own->gl_name(), own_name);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(draw(true), first);
  EXPECT_EQ(reads, 1) << "read back once for its new upload";
  EXPECT_NE(idle->gl_name(), 0u);
  EXPECT_FALSE(idle->pixels_in_memory());
  EXPECT_TRUE(own->pixels_in_memory());
}

}  // namespace
}  // namespace torlune::render

namespace torlune::render {
namespace {

TEST_F(GlTest, TextureFiltersSampleAsAsked) {
  // A 2x1 black|white texture stretched to 40 px, and a 64x64 checkerboard shrunk to 6x6.
  Image pair(2, 1);
  pair.set_pixel(0, 0, {0, 0, 0, 255});
  pair.set_pixel(1, 0, {255, 255, 255, 255});
  auto stretch = Texture::from_image(pair);
  Image checker(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checker.set_pixel(x, y, (x + y) % 2 ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 0, 255});
  auto fine = Texture::from_image(checker);
  auto target = gl().create_target(8, 8);
  struct Case {
    TextureFilter filter;
    int edge_left, edge_right;  // pixels 15 and 24 of the stretched pair
    enum { SingleTexel, Blend, Grey } shrunk;
  };
  const Case cases[] = {{TextureFilter::Nearest, 0, 255, Case::SingleTexel},
                        {TextureFilter::Linear, 64, 191, Case::Blend},
                        {TextureFilter::LinearMipmaps, 64, 191, Case::Grey}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(int(tc.filter));
    begin(Color::black());
    gl().set_texture_filter(tc.filter);
    gl().draw_texture_rect(stretch, Rect2{0, 0, 40, 4});
    gl().draw_texture_rect(fine, Rect2{50, 0, 6, 6});
    // The target texture (no mipmaps) must still draw under a mipmap filter.
    gl().draw_texture_rect(target->texture(), Rect2{60, 0, 4, 4});
    Image img = finish();
    EXPECT_NEAR(img.pixel(15, 1).r, tc.edge_left, 12);
    EXPECT_NEAR(img.pixel(24, 1).r, tc.edge_right, 12);
    int shrunk = img.pixel(50, 0).r;  // texel coordinate 5.33: mostly texel 5
    switch (tc.shrunk) {
      case Case::SingleTexel: EXPECT_TRUE(shrunk == 0 || shrunk == 255) << shrunk; break;
      case Case::Blend: EXPECT_TRUE(shrunk > 10 && shrunk < 245 && std::abs(shrunk - 128) > 30) << shrunk; break;
      case Case::Grey: EXPECT_NEAR(shrunk, 128, 20); break;  // averaged by the mipmaps
    }
  }
}

}  // namespace
}  // namespace torlune::render

namespace torlune::render {
namespace {

TEST_F(GlTest, RenderTargetComposesLikeDirectDrawingWithPremultipliedBlend) {
  // Half-transparent red drawn straight onto white, and through a transparent target.
  begin(Color::white());
  auto target = gl().create_target(20, 20);
  gl().begin_target(target, Color::transparent());
  gl().draw_rect(Rect2{0, 0, 20, 20}, Color(1, 0, 0, 0.5f));
  gl().end_target();
  gl().draw_rect(Rect2{0, 0, 20, 20}, Color(1, 0, 0, 0.5f));
  gl().set_blend_mode(BlendMode::PremultipliedAlpha);
  gl().draw_texture(target->texture(), {30, 0});
  gl().draw_texture(target->texture(), {60, 0}, Color(1, 1, 1, 0.5f));  // fades, no colour shift
  gl().set_blend_mode(BlendMode::Mix);
  gl().draw_texture(target->texture(), {90, 0});  // straight blending darkens: the reason for the mode
  Image img = finish();
  Rgba8 direct = img.pixel(10, 10), composed = img.pixel(40, 10), faded = img.pixel(70, 10), mixed = img.pixel(100, 10);
  EXPECT_NEAR(composed.r, direct.r, 2);
  EXPECT_NEAR(composed.g, direct.g, 2);
  EXPECT_NEAR(faded.r, 255, 2);
  EXPECT_NEAR(faded.g, 191, 2);
  EXPECT_LT(mixed.r, 200);
}

}  // namespace
}  // namespace torlune::render

namespace torlune::render {
namespace {

TEST_F(GlTest, TurnedClipCutsAlongItsEdges) {
  // A 40x40 clip turned 45 degrees about (60, 60) is a diamond; its covering box holds corners
  // that must stay empty. The same inside a render target.
  auto draw_diamond = [&](Canvas& c) {
    c.set_transform(Transform2D::make({60, 60}, engine::PI / 4));
    c.push_clip(Rect2{-20, -20, 40, 40});
    c.set_transform(Transform2D{});
    c.draw_rect(Rect2{0, 0, 120, 120}, Color(0, 1, 0));
    c.pop_clip();
  };
  begin(Color::black());
  draw_diamond(gl());
  auto target = gl().create_target(120, 120);
  gl().begin_target(target, Color::black());
  draw_diamond(gl());
  gl().end_target();
  gl().draw_texture(target->texture(), {130, 0});
  Image img = finish();
  for (int x0 : {0, 130}) {
    SCOPED_TRACE(x0);
    EXPECT_EQ(img.pixel(x0 + 60, 60), (Rgba8{0, 255, 0, 255}));   // centre
    EXPECT_EQ(img.pixel(x0 + 60, 35), (Rgba8{0, 255, 0, 255}));   // near the top tip
    EXPECT_EQ(img.pixel(x0 + 36, 36), (Rgba8{0, 0, 0, 255}));     // corner of the covering box
    EXPECT_EQ(img.pixel(x0 + 84, 84), (Rgba8{0, 0, 0, 255}));
  }
  // Plain drawing after the clip is not stencilled.
  begin(Color::black());
  draw_diamond(gl());
  gl().draw_rect(Rect2{30, 30, 10, 10}, Color(1, 0, 0));
  EXPECT_EQ(finish().pixel(32, 32), (Rgba8{255, 0, 0, 255}));
}

}  // namespace
}  // namespace torlune::render

namespace torlune::render {
namespace {

// Triangles whose vertices are all clear are left out, under every blend mode, textured or not,
// and the picture is the same as with them drawn; a triangle with one visible corner is kept,
// and so is a clear one under a material, whose shader may give it colour.
// Small soft shapes at fractional places, as effects draw them: squashed thin arcs, soft dots
// and rings far smaller than a pixel up to a few pixels.
void draw_small_soft_shapes(Canvas& c) {
  for (int i = 0; i < 24; ++i) {
    const float fx = 0.137f * float(i), r = 0.3f + 0.27f * float(i % 11);
    c.set_transform(Transform2D::translation({8 + 9.7f * float(i % 12) + fx, 10 + 31.3f * float(i / 12) + fx}) *
                    Transform2D::scaling({1, 0.3f + 0.05f * float(i % 5)}));
    c.draw_arc({0, 0}, 1 + 1.6f * float(i % 7), 0.3f * float(i), 0.3f * float(i) + 3.6f, 14,
               Color(0.6f, 0.85f, 1, 0.35f), 1.8f + 0.4f * float(i % 4), true);
    c.draw_circle({3, 2}, r, Color(1, 1, 0.9f, 0.7f));
    c.draw_arc({1, 5}, 0.8f + 0.4f * float(i % 6), 0, engine::TAU, 16, Color(0.14f, 0.06f, 0.24f, 0.9f), 1.5f, true);
  }
  c.set_transform(Transform2D());
}

// Triangles too small or thin to hold a pixel centre are left out, in the window and in a
// render target, at one or two pixels per unit, and the picture is the same as with them drawn.
TEST_F(GlTest, TrianglesHoldingNoPixelCentreAreLeftOutWithoutChangingThePicture) {
  struct Case {
    const char* name;
    Vec2 canvas;
    bool target;
  };
  const Case cases[] = {{"window", {float(WIDTH), float(HEIGHT)}, false},
                        {"window at two pixels a unit", {WIDTH / 2.0f, HEIGHT / 2.0f}, false},
                        {"render target", {float(WIDTH), float(HEIGHT)}, true}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Image pictures[2];
    int unlit[2] = {};
    for (int drop = 0; drop < 2; ++drop) {
      gl().set_drop_unlit_triangles(drop == 1);
      gl().begin_frame({WIDTH, HEIGHT}, Rect2{0, 0, float(WIDTH), float(HEIGHT)}, tc.canvas, Color::rgba8(30, 40, 50));
      for (BlendMode mode : {BlendMode::Mix, BlendMode::Add}) {
        gl().set_blend_mode(mode);
        draw_small_soft_shapes(gl());
        gl().set_transform(Transform2D::translation({0, tc.canvas.y / 2}));
      }
      gl().set_transform(Transform2D());
      gl().set_blend_mode(BlendMode::Mix);
      RenderTargetPtr target;  // kept until drawn out
      if (tc.target) {
        target = gl().create_target(WIDTH, HEIGHT);
        gl().begin_target(target, Color::rgba8(30, 40, 50));
        draw_small_soft_shapes(gl());
        gl().end_target();
        gl().draw_texture(target->texture(), {0, 0});
      }
      gl().flush();
      unlit[drop] = gl().stats().unlit_triangles;
      pictures[drop] = finish();
    }
    gl().set_drop_unlit_triangles(true);
    EXPECT_EQ(unlit[0], 0);
    EXPECT_GT(unlit[1], 50);
    EXPECT_EQ(test::compare_images(pictures[0], pictures[1], 0).pixels_over, 0);
    EXPECT_NE(pictures[1], Image(WIDTH, HEIGHT, Rgba8{30, 40, 50, 255}));
  }
}

TEST_F(GlTest, ASmallTriangleMovedByVertexCodeIsStillDrawn) {
  // A sliver short of the pixel centre (10.5, 10.5) that its material moves onto it: where it lands
  // is only known on the GL side, so it is kept.
  auto shift = Material::create(Shader::create("void fragment() {}", "void vertex() { VERTEX += vec2(0.3, 0.3); }"));
  begin(Color::black());
  gl().set_material(shift);
  const Color white = Color::white();
  gl().draw_triangles({{{10.0f, 10.0f}, {}, white}, {{10.6f, 10.0f}, {}, white}, {{10.0f, 10.6f}, {}, white}}, {0, 1, 2});
  gl().set_material(nullptr);
  gl().flush();
  EXPECT_EQ(gl().stats().unlit_triangles, 0);
  EXPECT_EQ(finish().pixel(10, 10), (Rgba8{255, 255, 255, 255}));
}

TEST_F(GlTest, ClearTrianglesAreLeftOutWithoutChangingThePicture) {
  const Rgba8 bg{60, 90, 120, 255};
  auto tex = disc_texture();
  for (BlendMode mode : {BlendMode::Mix, BlendMode::Add, BlendMode::Multiply, BlendMode::PremultipliedAlpha}) {
    SCOPED_TRACE(int(mode));
    begin(Color::rgba8(bg.r, bg.g, bg.b));
    gl().set_blend_mode(mode);
    gl().draw_rect(Rect2{0, 0, 40, 40}, Color(1, 1, 1, 0));
    gl().set_modulate(Color(1, 1, 1, 0));
    gl().draw_texture(tex, {40, 0});
    gl().set_modulate(Color::white());
    gl().flush();
    EXPECT_EQ(gl().stats().draw_calls, 0);
    EXPECT_EQ(gl().stats().clear_triangles, 4);
    Image img = finish();
    for (Vec2 p : {Vec2{20, 20}, Vec2{56, 16}}) EXPECT_EQ(img.pixel(int(p.x), int(p.y)), bg);
  }

  begin(Color::black());
  const Vec2 tri[3] = {{0, 0}, {60, 0}, {0, 60}};
  const Color corners[3] = {Color(1, 0, 0, 1), Color(1, 0, 0, 0), Color(1, 0, 0, 0)};
  gl().draw_polygon(tri, corners);
  auto shader = Shader::create("void fragment() { COLOR = vec4(0.0, 1.0, 0.0, 1.0); }");
  gl().set_material(Material::create(shader));
  gl().draw_rect(Rect2{100, 0, 20, 20}, Color(1, 1, 1, 0));
  gl().set_material(nullptr);
  gl().flush();
  EXPECT_EQ(gl().stats().clear_triangles, 0);
  Image img = finish();
  EXPECT_GT(img.pixel(4, 4).r, 200);
  EXPECT_EQ(img.pixel(110, 10), (Rgba8{0, 255, 0, 255}));
}


}  // namespace
}  // namespace torlune::render

#include "render/canvas_drawer.hpp"
#include "render/node_2d.hpp"
#include "render/golden.hpp"

namespace torlune::render {
namespace {

// A still piece of several overlapping layers: an opaque band, a translucent disc and a
// textured quad over it, with translucent edges that show what lies behind.
class Layers : public Node2D {
 public:
  using Node2D::Node2D;
  TexturePtr tex;
  BlendMode inner = BlendMode::Mix;

 protected:
  void _draw(Canvas& c) override {
    c.draw_rect(Rect2{0, 0, 90, 50}, Color(0.2f, 0.5f, 0.3f));
    c.draw_circle({45, 30}, 28, Color(0.9f, 0.3f, 0.2f, 0.6f));
    c.set_blend_mode(inner);
    c.draw_texture(tex, {10, 5});
    c.set_blend_mode(BlendMode::Mix);
    c.draw_rect(Rect2{-6, 40, 110, 20}, Color(1, 1, 1, 0.3f));
  }
};

// A still item kept as a picture draws as it would directly, is made once and reused while it
// stands still, and is made again when it moves, is redrawn or is tinted; an item whose drawing
// adds light is drawn directly.
TEST_F(GlTest, KeptPictureLooksLikeDirectDrawingAndIsReused) {
  engine::Node root;
  auto* kept = root.make_child<Layers>("Kept");
  kept->tex = disc_texture();
  kept->set_position({20.5f, 30});
  CanvasDrawer drawer;
  auto frame = [&] {
    begin(Color::rgba8(40, 60, 90));
    drawer.draw(root, gl());
    return finish();
  };
  const Image direct = frame();
  kept->set_kept_as_picture(true);
  const Image first = frame();
  EXPECT_EQ(gl().stats().pictures_made, 1);
  const test::ImageDiff diff = test::compare_images(direct, first, 2);
  EXPECT_EQ(diff.pixels_over, 0) << "worst " << diff.max_channel_diff;
  EXPECT_EQ(frame(), first);
  EXPECT_EQ(gl().stats().pictures_made, 0);
  EXPECT_EQ(gl().kept_pictures(), 1u);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"moved", [&] { kept->set_position({60, 70}); }},
      {"redrawn", [&] { kept->queue_redraw(); }},
      {"tinted", [&] { kept->set_modulate(Color(1, 1, 1, 0.5f)); }},
  };
  for (const Change& c : changes) {
    c.apply();
    const Image made = frame();
    EXPECT_EQ(gl().stats().pictures_made, 1) << c.what;
    kept->set_kept_as_picture(false);
    const Image again = frame();
    kept->set_kept_as_picture(true);
    EXPECT_EQ(test::compare_images(made, again, 2).pixels_over, 0) << c.what;
  }

  kept->inner = BlendMode::Add;
  kept->queue_redraw();
  frame();
  EXPECT_EQ(gl().stats().pictures_made, 0);
  // A picture not drawn in a frame is let go.
  kept->hide();
  frame();
  frame();
  EXPECT_EQ(gl().kept_pictures(), 0u);
}


// Antialiased strokes drawn as one quad a segment, the rim faded for each pixel, look as the
// same strokes drawn with clear bands of triangles beside the core: under each blend mode, a
// turned clip, in a render target and cut at the window's edge. Segments one quad would draw
// otherwise keep their bands: next to a corner sharper than the miter limit, on a curve tighter
// than the stroke's half width, with the alpha changing along them.
TEST_F(GlTest, SoftStrokesFadedPerPixelLookLikeTheirBands) {
  const Color warm(1, 0.55f, 0.2f, 0.8f), cool(0.3f, 0.8f, 1, 0.8f), faint(0.3f, 0.8f, 1, 0.45f);
  auto points_on = [](Vec2 centre, Vec2 radii, float from, float to, int count) {
    std::vector<Vec2> p;
    for (int i = 0; i < count; ++i) {
      const float a = from + (to - from) * float(i) / float(count - 1);
      p.push_back(centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
    return p;
  };
  // From warm to cool along the points, at one alpha.
  auto colours_along = [&](std::size_t count) {
    std::vector<Color> c;
    for (std::size_t i = 0; i < count; ++i) c.push_back(warm.lerp(cool, float(i) / float(count - 1)));
    return c;
  };
  const std::vector<Vec2> arc = points_on({128, 100}, {70, 70}, -2.6f, -0.4f, 14);
  std::vector<Vec2> ring = points_on({128, 96}, {80, 64}, 0, engine::TAU, 57);
  ring.pop_back();  // the last point is the first
  const Vec2 segment[] = {{20.3f, 30.6f}, {236.1f, 161.2f}};
  const Vec2 corner[] = {{40, 150}, {128, 30}, {216, 150}};
  const Vec2 sharp[] = {{40, 150}, {128, 40}, {70, 160}};
  const Vec2 zigzag[] = {{20, 100}, {60, 80}, {100, 100}, {140, 30}, {110, 120}, {160, 110}, {230, 150}};
  struct Stroke {
    const char* name;
    bool quads;  // some of its segments drawn as one quad, the others as their bands
    std::function<void(Canvas&)> draw;
  };
  const Stroke strokes[] = {
      {"one straight segment, two colours", true,
       [&](Canvas& c) { c.draw_polyline_colors(segment, colours_along(2), 5.5f, true); }},
      {"arc of 14 points", true, [&](Canvas& c) { c.draw_polyline_colors(arc, colours_along(arc.size()), 7, true); }},
      {"closed ring of 56 points", true,
       [&](Canvas& c) { c.draw_polyline_colors(ring, colours_along(ring.size()), 3.5f, true, true); }},
      {"corner of 72 degrees", true, [&](Canvas& c) { c.draw_polyline_colors(corner, colours_along(3), 4, true); }},
      {"hairline", true, [&](Canvas& c) { c.draw_line({10.5f, 20.2f}, {240.7f, 120.9f}, cool, 1, true); }},
      {"circle reaching out of the window", true,
       [&](Canvas& c) { c.draw_circle({200, 150}, 90, warm, false, 2.5f, true, 40); }},
      {"corner of 13 degrees", false, [&](Canvas& c) { c.draw_polyline_colors(sharp, colours_along(3), 4, true); }},
      {"polyline with one sharp corner", true,
       [&](Canvas& c) { c.draw_polyline_colors(zigzag, colours_along(std::size(zigzag)), 3, true); }},
      {"squashed ring turning tighter than its half width", true,
       [&](Canvas& c) {
         c.set_transform(Transform2D::translation({128, 96}) * Transform2D::scaling({3, 0.4f}));
         c.draw_circle({0, 0}, 20, cool, false, 6, true, 16);
         c.set_transform(Transform2D());
       }},
      {"alpha changing along", false,
       [&](Canvas& c) {
         const Color k[] = {warm, faint};
         c.draw_polyline_colors(segment, k, 5.5f, true);
       }},
  };
  struct Way {
    const char* name;
    BlendMode blend;
    bool turned_clip, target;
    bool after_picture;  // a small picture first, whose textured batch the stroke then joins
  };
  const Way ways[] = {{"mix", BlendMode::Mix, false, false, false},
                      {"add", BlendMode::Add, false, false, false},
                      {"premultiplied", BlendMode::PremultipliedAlpha, false, false, false},
                      {"turned clip", BlendMode::Mix, true, false, false},
                      {"render target", BlendMode::Mix, false, true, false},
                      {"mix, in a picture's batch", BlendMode::Mix, false, false, true},
                      {"add, in a picture's batch", BlendMode::Add, false, false, true},
                      {"premultiplied, in a picture's batch", BlendMode::PremultipliedAlpha, false, false, true}};
  auto picture = Texture::from_image(Image(4, 4, {200, 120, 40, 255}));
  auto target = gl().create_target(WIDTH, HEIGHT);
  for (const Way& way : ways)
    for (const Stroke& s : strokes) {
      SCOPED_TRACE(std::string(way.name) + ", " + s.name);
      Image pictures[2];
      int triangles[2] = {}, soft_triangles[2] = {};
      for (int soft = 0; soft < 2; ++soft) {
        gl().set_soft_strokes(soft == 1);
        begin(Color::rgba8(30, 40, 50));
        if (way.target) gl().begin_target(target, Color::rgba8(30, 40, 50, 200));
        gl().set_blend_mode(way.blend);
        if (way.turned_clip) {
          gl().set_transform(Transform2D::make({128, 96}, 0.5f));
          gl().push_clip(Rect2{-90, -60, 180, 120});
          gl().set_transform(Transform2D());
        }
        if (way.after_picture) gl().draw_texture_rect(picture, Rect2{2, 2, 6, 6});
        s.draw(gl());
        if (way.turned_clip) gl().pop_clip();
        gl().flush();
        triangles[soft] = gl().stats().triangles;
        soft_triangles[soft] = gl().stats().soft_triangles;
        pictures[soft] = way.target ? gl().read_pixels() : finish();
        if (way.target) {
          gl().end_target();
          finish();
        }
      }
      gl().set_soft_strokes(true);
      const test::ImageDiff diff = test::compare_images(pictures[0], pictures[1], 2);
      EXPECT_EQ(diff.pixels_over, 0) << "worst " << diff.max_channel_diff;
      EXPECT_NE(pictures[1], Image(WIDTH, HEIGHT, Rgba8{30, 40, 50, 255}));
      EXPECT_EQ(soft_triangles[0], 0);
      // Under premultiplied blending strokes keep their bands, drawn by the plain programs.
      const bool soft = way.blend != BlendMode::PremultipliedAlpha, quads = soft && s.quads;
      EXPECT_EQ(soft_triangles[1], soft ? triangles[1] : 0);
      if (quads) {
        EXPECT_LT(triangles[1], triangles[0]);
      } else {
        EXPECT_EQ(triangles[1], triangles[0]);
        EXPECT_EQ(diff.max_channel_diff, 0);
      }
    }
}

}  // namespace
}  // namespace torlune::render

// The window, content scaling, input conversion and the windowed main loop (offscreen driver).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/scene_tree.hpp"
#include "render/canvas_layer.hpp"
#include "render/node_2d.hpp"
#include "render/run_windowed.hpp"
#include "render/sdl_input.hpp"
#include "render/texture.hpp"

namespace torlune::render {
namespace {

// An empty TORLUNE_TEST_ARTIFACTS counts as unset, so the path falls back to /tmp instead of
// landing in the filesystem root.
std::string artifact(const std::string& name) {
  const char* dir = std::getenv("TORLUNE_TEST_ARTIFACTS");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

// Returns null when no window or context can be made, with the reason in error; each caller then
// skips. High DPI stays off because the tests compare drawable pixels with the size asked for
// here.
std::unique_ptr<Window> make_window(IntSize size, StretchAspect aspect, std::string* error) {
  WindowOptions o;
  o.size = size;
  o.hidden = true;
  o.vsync = false;
  o.high_dpi = false;
  o.aspect = aspect;
  return Window::create(o, error);
}

// Solid red, 100x50 in its own coordinates, so a probed pixel is plainly inside or outside it.
class Block : public Node2D {
 protected:
  void _draw(Canvas& c) override { c.draw_rect(Rect2{0, 0, 100, 50}, Color(1, 0, 0)); }
};

// Ends the loop on its third frame. Exit code 7 can't be confused with the 1 that the caller reads
// as a failed start.
class Quitter : public engine::Node {
 protected:
  void _process(double) override {
    if (++frames == 3) tree().quit(7);
  }
  int frames = 0;
};

TEST(Window, HalfSizeWindowScalesTheReferenceAndConvertsPointers) {
  std::string error;
  auto w = make_window({576, 324}, StretchAspect::Keep, &error);
  if (!w) GTEST_SKIP() << "no GL context: " << error;
  EXPECT_EQ(w->drawable_size(), (IntSize{576, 324}));
  EXPECT_EQ(w->canvas_size(), Vec2(1152, 648));
  // The window is half the 1152x648 reference, so window coordinates double: (288, 162) becomes
  // (576, 324), and the click at (100, 50) below becomes (200, 100).
  EXPECT_TRUE(w->to_canvas({288, 162}).is_equal_approx({576, 324}));

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 50;
  e.button.clicks = 2;
  auto ev = translate_sdl_event(e, *w);
  ASSERT_TRUE(ev);
  auto* button = ev->as<engine::PointerButtonEvent>();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->pos, Vec2(200, 100));
  EXPECT_TRUE(button->double_click);
  // SDL_Event is a union: without clearing it, bytes of the mouse event would show up as finger
  // fields, such as the dy that must be zero here.
  e = SDL_Event{};
  e.type = SDL_FINGERMOTION;
  // SDL gives finger positions as fractions of the window, so 0.5 lands at 0.5 * 1152 = 576 and a
  // dx of 0.25 is a move of 288.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.5f;
  e.tfinger.dx = 0.25f;
  auto drag = translate_sdl_event(e, *w);
  ASSERT_TRUE(drag && drag->as<engine::TouchDragEvent>());
  EXPECT_TRUE(drag->as<engine::TouchDragEvent>()->pos.is_equal_approx({576, 324}, 0.5f));
  EXPECT_TRUE(drag->as<engine::TouchDragEvent>()->relative.is_equal_approx({288, 0}, 0.5f));
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(translate_sdl_event(e, *w));
}

TEST(Window, ResizeReportsTheNewCanvasSize) {
  std::string error;
  auto w = make_window({1152, 648}, StretchAspect::Expand, &error);
  if (!w) GTEST_SKIP() << "no GL context: " << error;
  Vec2 reported;
  w->on_resized = [&](Vec2 s) { reported = s; };
  w->set_size({1600, 648});
  // The resize event is built by hand and passed straight to the window, so the test needs no
  // event pump.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.windowID = SDL_GetWindowID(w->sdl_window());
  w->handle_event(e);
  if (w->drawable_size().w != 1600) GTEST_SKIP() << "this video driver does not resize windows";
  EXPECT_TRUE(reported.is_equal_approx({1600, 648}));
  w->set_stretch_aspect(StretchAspect::Keep);
  // Keep fits 1152x648 into 1600x648 at scale 1 and centres it: (1600 - 1152) / 2 = 224 on the
  // left.
  EXPECT_TRUE(w->content_scale().viewport.is_equal_approx(Rect2{224, 0, 1152, 648}));
}

TEST(RunWindowed, DrawsTheTreeScaledWithBarsAndQuits) {
  engine::SceneTree tree;
  auto* block = tree.root().make_child<Block>();
  block->set_position({100, 100});
  tree.root().make_child<Quitter>();
  auto* hud = tree.root().make_child<CanvasLayer>(50);
  hud->make_child<Block>()->set_position({1052, 598});  // bottom-right corner of the reference
  set_canvas_offset(tree, {50, 0});

  RunOptions opt;
  opt.window.size = {800, 600};  // 4:3: bars above and below the 16:9 canvas
  opt.window.hidden = true;
  opt.window.vsync = false;
  opt.window.high_dpi = false;
  opt.clear = Color(0, 0, 0.5f);
  opt.screenshot_at_exit = artifact("run_windowed.png");
  std::string error;
  int code = run_windowed(tree, opt, &error);
  // Only code 1 together with an error text means a skip; a bare 1 fails the check below.
  if (code == 1 && !error.empty()) GTEST_SKIP() << "no GL context: " << error;
  EXPECT_EQ(code, 7);
  auto shot = Image::load_file(opt.screenshot_at_exit);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 800);
  // Scale 800/1152; canvas 800x450 centred: bars of 75 px.
  const float k = 800.0f / 1152.0f;
  // Takes canvas coordinates to screenshot pixels: (160, 120) reads pixel (111, 158).
  auto at = [&](float x, float y) { return shot->pixel(int(x * k), int(75 + y * k)); };
  EXPECT_EQ(shot->pixel(400, 10), (Rgba8{0, 0, 0, 255}));       // bar
  EXPECT_EQ(shot->pixel(400, 590), (Rgba8{0, 0, 0, 255}));
  // The canvas background is a clear of half blue held to the canvas by a scissor: drivers round
  // that half either way (llvmpipe gives 128 or 127 by how the frame's clears reach it).
  auto background = [](Rgba8 p) { return p.r == 0 && p.g == 0 && (p.b == 127 || p.b == 128) && p.a == 255; };
  EXPECT_TRUE(background(shot->pixel(400, 80)));                 // canvas background
  EXPECT_EQ(at(160, 120), (Rgba8{255, 0, 0, 255}));             // block, moved by the canvas offset
  // This probe proves the offset: the block spans x 100 to 200 unmoved and 150 to 250 moved, so
  // 160 is red either way but 110 only without the offset.
  EXPECT_TRUE(background(at(110, 120)));                         // where it would be without offset
  // With the offset the HUD block would start at x 1102 and miss this probe.
  EXPECT_EQ(at(1100, 620), (Rgba8{255, 0, 0, 255}));            // HUD layer ignores the offset
  EXPECT_EQ(canvas_size(tree), Vec2(1152, 648));
}

}  // namespace
}  // namespace torlune::render

namespace torlune::render {
namespace {

TEST(Window, TexturesOutliveTheirContextAndUploadAgainInTheNext) {
  // Made before any window exists and kept across both rounds, while each round's window is
  // destroyed at the end of its loop body.
  auto tex = Texture::from_image(Image(4, 4, {10, 200, 30, 255}));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::string error;
    auto w = make_window({64, 64}, StretchAspect::Keep, &error);
    if (!w) GTEST_SKIP() << "no GL context: " << error;
    // A filler texture takes GL names first, so a stale name would point at it.
    auto filler = Texture::from_image(Image(4, 4, {255, 0, 255, 255}));
    // Reference and window size match, so canvas units are pixels and read_pixels can be probed
    // directly.
    w->set_reference({64, 64});
    w->begin_frame(Color::black());
    // Drawn before tex, and clear of the probe at (8, 8), so magenta there can only come from a
    // mixed-up texture.
    w->canvas().draw_texture(filler, {40, 40});
    w->canvas().draw_texture_rect(tex, Rect2{0, 0, 16, 16});
    Image img = w->canvas().read_pixels();
    EXPECT_EQ(img.pixel(8, 8), (Rgba8{10, 200, 30, 255}));
  }
}

}  // namespace
}  // namespace torlune::render

namespace torlune::render {
namespace {

TEST(Window, ClipboardRoundTripsThaiText) {
  std::string error;
  auto w = make_window({64, 64}, StretchAspect::Keep, &error);
  if (!w) GTEST_SKIP() << "no GL context: " << error;
  if (!Window::set_clipboard_text("สวัสดี 123")) GTEST_SKIP() << "this video driver has no clipboard";
  EXPECT_EQ(Window::clipboard_text(), "สวัสดี 123");
}

}  // namespace
}  // namespace torlune::render

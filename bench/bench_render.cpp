// Frame cost of the 2D renderer: 5,000 textured quads (atlas regions, mixed tints) and 500
// polygons per frame. "Tessellate" is the CPU work alone (recording canvas + tessellation);
// "GlCanvas" adds batching and GL submission on an offscreen window (CPU time per frame; the
// GPU work of llvmpipe is excluded unless the finish variant is used).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/scene_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"
#include "render/sprite_2d.hpp"
#include "render/texture.hpp"
#include "render/window.hpp"

namespace {

using namespace torlune::render;

constexpr int QUADS = 5000;
constexpr int POLYGONS = 500;

TexturePtr atlas() {
  static TexturePtr t = Texture::from_image(Image::radial_gradient(
      256, 256, std::vector<GradientStop>{{0, Color(1, 1, 1, 1)}, {1, Color(0.2f, 0.4f, 1, 0)}}));
  return t;
}

void draw_frame(Canvas& c, int frame) {
  TexturePtr tex = atlas();
  for (int i = 0; i < QUADS; ++i) {
    float x = float((i * 37 + frame) % 1100), y = float((i * 53) % 620);
    Rect2 src{float((i % 8) * 32), float((i / 8 % 8) * 32), 32, 32};
    c.draw_texture_rect_region(tex, Rect2{x, y, 32, 32}, src, Color(1, 0.9f, 0.8f, 1));
  }
  std::vector<Vec2> pts(12);
  for (int i = 0; i < POLYGONS; ++i) {
    Vec2 at{float((i * 71) % 1100), float((i * 29) % 600)};
    for (int k = 0; k < 12; ++k) {
      float r = k % 2 ? 6.0f : 14.0f, a = float(k) * 0.5236f;
      pts[k] = at + Vec2{std::cos(a), std::sin(a)} * r;
    }
    c.draw_colored_polygon(pts, Color(0.3f, 0.8f, 0.4f, 0.9f));
  }
}

void BM_TessellateFrame(benchmark::State& state) {
  RecordingCanvas c;
  int frame = 0;
  size_t triangles = 0;
  for (auto _ : state) {
    c.clear();
    draw_frame(c, frame++);
    Mesh m = c.mesh();
    triangles = m.indices.size() / 3;
    benchmark::DoNotOptimize(m.vertices.data());
  }
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_TessellateFrame)->Unit(benchmark::kMillisecond);

void gl_frame(benchmark::State& state, bool finish) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions o;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto window = Window::create(o, &error);
  if (!window) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    window->begin_frame(Color::black());
    draw_frame(window->canvas(), frame++);
    window->canvas().flush();
    if (finish) (void)window->canvas().read_pixels().width();
  }
  state.counters["draw_calls"] = window->canvas().stats().draw_calls;
}

void BM_GlCanvasFrame(benchmark::State& state) { gl_frame(state, false); }
void BM_GlCanvasFrameWithReadback(benchmark::State& state) { gl_frame(state, true); }
BENCHMARK(BM_GlCanvasFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlCanvasFrameWithReadback)->Unit(benchmark::kMillisecond);

// A polygon node (its drawing is recorded once and replayed every frame).
class Star : public Node2D {
 protected:
  void _draw(Canvas& c) override {
    std::vector<Vec2> pts(12);
    for (int k = 0; k < 12; ++k) pts[k] = Vec2::from_angle(float(k) * 0.5236f) * (k % 2 ? 6.0f : 14.0f);
    c.draw_colored_polygon(pts, Color(0.3f, 0.8f, 0.4f, 0.9f));
  }
};

// The same frame as a scene tree: 5,000 Sprite2D and 500 polygon nodes through CanvasDrawer,
// with every sprite moving each frame (so transforms change, recordings do not).
void BM_TreeFrame(benchmark::State& state) {
  torlune::engine::SceneTree tree;
  std::vector<Sprite2D*> sprites;
  for (int i = 0; i < QUADS; ++i) {
    auto* s = tree.root().make_child<Sprite2D>();
    s->set_texture(atlas());
    s->set_region(Rect2{float((i % 8) * 32), float((i / 8 % 8) * 32), 32, 32});
    s->set_modulate(Color(1, 0.9f, 0.8f, 1));
    sprites.push_back(s);
  }
  for (int i = 0; i < POLYGONS; ++i)
    tree.root().make_child<Star>()->set_position({float((i * 71) % 1100), float((i * 29) % 600)});
  RecordingCanvas c;
  CanvasDrawer drawer;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < sprites.size(); ++i)
      sprites[i]->set_position({float((i * 37 + frame) % 1100), float((i * 53) % 620)});
    c.clear();
    drawer.draw(tree.root(), c);
    Mesh m = c.mesh();
    benchmark::DoNotOptimize(m.vertices.data());
  }
}
BENCHMARK(BM_TreeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

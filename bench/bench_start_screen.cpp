// CPU time of one frame of the start screen with every effect running: the parallax following
// the pointer, lightning bolts alive, the START plate hovered with two sparks, the gear spinning,
// the server bar lit, the tab glow, the logo glow, the particles and the drawn stand-ins of the
// missing title art. Each iteration steps the tree by 1/60 s and records what it draws; the
// second benchmark also tessellates the recording as the GL back end would before uploading.
// The start-up pair, run first, measures a fresh tree changing to the first screen up to its
// first drawn frame: once cold (fonts, generated gradients and stand-ins made for the first time
// in the process) and then warm.
// The start-up pair measures a fresh tree changing to the first screen up to its first drawn
// frame: once cold (fonts, generated gradients and stand-ins made for the first time in the
// process) and then warm.
#include <benchmark/benchmark.h>

#include "headless_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/screen_registry.hpp"
#include "screens/screen_registry.hpp"
#include "screens/start/gear_icon.hpp"
#include "screens/start/rift_lightning.hpp"
#include "screens/start/server_bar.hpp"
#include "screens/start/start_parallax.hpp"
#include "screens/start/start_plate_art.hpp"
#include "screens/start/start_screen.hpp"

namespace {

using namespace torlune;

// A fresh tree: the screens registered, a change to the first screen, one frame, one drawing.
void first_frame(benchmark::State& state) {
  for (auto _ : state) {
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1152, 648});
    screens::register_all(h.tree);
    h.tree.change_screen(screens::FIRST_SCREEN);
    h.frame();
    render::RecordingCanvas rec;
    render::CanvasDrawer drawer;
    drawer.draw(h.root(), rec);
    benchmark::DoNotOptimize(rec.commands().size());
  }
}
void BM_ColdStartToFirstTitleFrame(benchmark::State& state) { first_frame(state); }
BENCHMARK(BM_ColdStartToFirstTitleFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_WarmStartToFirstTitleFrame(benchmark::State& state) { first_frame(state); }
BENCHMARK(BM_WarmStartToFirstTitleFrame)->Unit(benchmark::kMillisecond);

screens::StartScreen* open(test::HeadlessTree& h, float w, float hgt) {
  render::set_canvas_size(h.tree, {w, hgt});
  auto* screen = h.add<screens::StartScreen>();
  h.frame();
  screen->plate()->hovered = true;
  screen->server_bar()->hovered = true;
  screen->gear()->set_hovered(true);
  for (int i = 0; i < 30; ++i) h.frame();
  return screen;
}

void frame(test::HeadlessTree& h, screens::StartScreen* screen, int& n) {
  // A bolt every 12 frames keeps two or three alive, as a busy sky would.
  if (++n % 12 == 0) screen->parallax()->rift_lightning->strike();
  h.frame();
}

void BM_StartScreenFrame(benchmark::State& state) {
  test::HeadlessTree h;
  auto* screen = open(h, float(state.range(0)), float(state.range(1)));
  int n = 0;
  std::size_t commands = 0;
  for (auto _ : state) {
    frame(h, screen, n);
    render::RecordingCanvas rec;
    render::CanvasDrawer drawer;
    drawer.draw(h.root(), rec);
    commands = rec.commands().size();
    benchmark::DoNotOptimize(commands);
  }
  state.counters["draw_commands"] = double(commands);
}
BENCHMARK(BM_StartScreenFrame)->Args({1152, 648})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_StartScreenFrameTessellated(benchmark::State& state) {
  test::HeadlessTree h;
  auto* screen = open(h, 1152, 648);
  int n = 0;
  std::size_t vertices = 0;
  for (auto _ : state) {
    frame(h, screen, n);
    render::RecordingCanvas rec;
    render::CanvasDrawer drawer;
    drawer.draw(h.root(), rec);
    const auto mesh = rec.mesh();
    vertices = mesh.vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_StartScreenFrameTessellated)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// CPU time of one frame of the lobby town, signed out, at the highest graphics levels (light and
// ambient life at "Very high"): the forge smoke and the crystal sparks at their full counts, the
// crystal glow breathing, the battle medallion pulsing, a building hovered with its glow up and
// the gem sparkle on the board handle. Each iteration steps the tree by 1/60 s and records what
// it draws; the second benchmark also tessellates the recording as the GL back end would.
// Target: at most 2 ms per frame.
#include <benchmark/benchmark.h>

#include "core/user_dir.hpp"
#include "headless_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/lobby/town_view.hpp"
#include "screens/screen_registry.hpp"
#include "services/game_settings.hpp"

namespace {

using namespace torlune;

struct LobbyScene {
  services::GameSettings settings;
  test::HeadlessTree h;
  screens::MainLobby* lobby = nullptr;

  LobbyScene(float w, float hgt) {
    core::set_user_dir_override(std::filesystem::temp_directory_path() / "torlune_bench_lobby");
    services::GameSettings::set_instance(&settings);
    settings.set_value("light_fx", 3, false);
    settings.set_value("env_fx", 3, false);
    render::set_canvas_size(h.tree, {w, hgt});
    screens::register_all(h.tree);
    h.tree.change_screen(screens::MainLobby::SCREEN);
    h.frame();
    h.advance(1.0);
    lobby = dynamic_cast<screens::MainLobby*>(h.tree.current_screen());
    lobby->building("summon")->set_glow(1.0f);
    for (int i = 0; i < 240; ++i) h.frame();  // the plumes fill up
  }
  ~LobbyScene() {
    services::GameSettings::set_instance(nullptr);
    core::clear_user_dir_override();
  }
};

void BM_LobbyFrame(benchmark::State& state) {
  LobbyScene s(float(state.range(0)), float(state.range(1)));
  std::size_t commands = 0;
  for (auto _ : state) {
    s.h.frame();
    render::RecordingCanvas rec;
    render::CanvasDrawer drawer;
    drawer.draw(s.h.root(), rec);
    commands = rec.commands().size();
    benchmark::DoNotOptimize(commands);
  }
  state.counters["draw_commands"] = double(commands);
}
BENCHMARK(BM_LobbyFrame)->Args({1152, 648})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameTessellated(benchmark::State& state) {
  LobbyScene s(1152, 648);
  std::size_t vertices = 0;
  for (auto _ : state) {
    s.h.frame();
    render::RecordingCanvas rec;
    render::CanvasDrawer drawer;
    drawer.draw(s.h.root(), rec);
    const auto mesh = rec.mesh();
    vertices = mesh.vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_LobbyFrameTessellated)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

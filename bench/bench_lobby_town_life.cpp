// CPU time of the lobby town's life: one frame of the full town (ten walking guards on their
// stand-in figures, the three town characters, the day-night ambience with every emitter at
// "Very high" light and ambient life), stepped by 1/60 s and recorded; and one path search across
// the whole walk grid of the drawn town. Targets: at most 2 ms per frame, under 1 ms per search.
#include <benchmark/benchmark.h>

#include "core/user_dir.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/lobby/lobby_ambience.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/lobby/town_view.hpp"
#include "screens/lobby/walk_grid.hpp"
#include "screens/screen_registry.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/game_settings.hpp"

namespace {

using namespace torlune;

void BM_TownLifeFrame(benchmark::State& state) {
  services::GameSettings settings;
  core::set_user_dir_override(std::filesystem::temp_directory_path() / "torlune_bench_town_life");
  services::GameSettings::set_instance(&settings);
  settings.set_value("light_fx", 3, false);
  settings.set_value("env_fx", 3, false);
  screens::visuals::StandInPack::mount();
  screens::LobbyAmbience::hour_override = 21.5;
  data::TeamRoster::lobby_set({"aiden", "vesper", "sylvara", "varek", "eldrin", "lumi", "raina", "orrin", "stella", "mira"});
  {
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1152, 648});
    screens::register_all(h.tree);
    h.tree.change_screen(screens::MainLobby::SCREEN);
    h.frame();
    h.advance(1.0);
    auto* lobby = dynamic_cast<screens::MainLobby*>(h.tree.current_screen());
    for (int i = 0; i < 240; ++i) h.frame();  // plumes fill up, guards set off
    std::size_t commands = 0;
    for (auto _ : state) {
      h.frame();
      render::RecordingCanvas rec;
      render::CanvasDrawer drawer;
      drawer.draw(h.root(), rec);
      commands = rec.commands().size();
      benchmark::DoNotOptimize(commands);
    }
    state.counters["walkers"] = double(lobby->hud()->walkers().size());
    state.counters["draw_commands"] = double(commands);
  }
  screens::LobbyAmbience::hour_override = -1;
  services::GameSettings::set_instance(nullptr);
  core::clear_user_dir_override();
}
BENCHMARK(BM_TownLifeFrame)->Unit(benchmark::kMicrosecond);

// The longest walk of the drawn town: from the plaza's left end to its right end round the fountain.
void BM_TownPathSearch(benchmark::State& state) {
  const auto mask = screens::TownBackdrop::walk_mask(screens::WalkGrid::COLS, screens::WalkGrid::ROWS);
  const auto grid = screens::WalkGrid::build(mask, screens::MainLobby::_town_footprints());
  const auto& area = grid.areas().front();
  screens::WalkGrid::Cell left = area.front(), right = area.front();
  for (const auto& c : area) {
    if (c.x < left.x) left = c;
    if (c.x > right.x) right = c;
  }
  std::size_t cells = 0;
  for (auto _ : state) {
    cells = grid.find_path(left, right).size();
    benchmark::DoNotOptimize(cells);
  }
  state.counters["path_cells"] = double(cells);
}
BENCHMARK(BM_TownPathSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The real window's cost: the game's screens drawn by the GL back end into a shown window for a
// few seconds, with the process CPU time read around the run. Run it where software GL is what a
// player without a GPU gets (Xvfb with llvmpipe, or SDL's offscreen driver when there is no
// display): there the fill of every layer is paid on the CPU. The window gives software GL its
// default rasterizer thread count (WindowOptions::software_gl_threads); LP_NUM_THREADS=n set
// outside runs the same frames on n threads, to compare counts.
//   *_Frame     CPU per frame and frames per second of one screen with all its effects (Empty:
//               a cleared frame with nothing drawn, the floor of the others), with the GL
//               counts of its last frame; TORLUNE_BENCH_HIDE=path,... leaves items out.
//               Battle_Frame: a fight of twelve units, six heroes against a wave of six
//               monsters, on automatic play with the skills firing, through the battle scene
//               with its interface and effects. The window keeps vsync on, as a player's does:
//               on a display that does not pace (Xvfb) fps shows the frame pacer's rate.
//               TORLUNE_BENCH_SHOTS=folder keeps a picture of each screen after its frames.
//   BattleField_Growth  what each unit and each live effect adds to a frame: the bare field of
//               the effects benchmarks (units with their overhead blocks and status marks, no
//               figures, no backdrop) drawn empty, with its twelve units, and with 40 live effects
//   Hidden      CPU share of a core while the window is hidden (the loop ticks, draws nothing)
//   ColdStart   the game binary from exec to its first presented frame, and its resident memory
//               and peak as its 90 frames end, as the game reports them
//   Game_BenchFight  the game binary in its bench fight (`--benchfight`): its memory and CPU
//               per frame; TORLUNE_BENCH_GAME=path starts another build's binary instead
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config_file.hpp"
#include "core/process_memory.hpp"
#include "headless_tree.hpp"
#include "render/run_windowed.hpp"
#include "render/canvas_item.hpp"
#include "render/window.hpp"
#include "screens/screen_registry.hpp"
#include "skill_fx_field.hpp"
#include "twelve_unit_fight.hpp"

namespace {

using namespace torlune;
using Clock = std::chrono::steady_clock;

double cpu_seconds(int who = RUSAGE_SELF) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Page faults served without reading a disk: the heap's pages taken back and handed out again.
long minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// Every folder the benchmarks write into lies in one of this process's, removed when it ends.
const std::string& scratch_root() {
  static const std::string* dir = [] {
    auto* d = new std::string((std::filesystem::temp_directory_path() / ("torlune-bench-" + std::to_string(getpid()))).string());
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_root(), ec);
    });
    return d;
  }();
  return *dir;
}

void pick_video_driver() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!std::getenv("TORLUNE_USER_DIR")) {
    static const std::string dir = scratch_root() + "/window";
    setenv("TORLUNE_USER_DIR", dir.c_str(), 1);
  }
}

std::unique_ptr<render::Window> open_window(benchmark::State& state) {
  pick_video_driver();
  render::WindowOptions o;
  o.size = {1152, 648};
  o.hidden = false;
  std::string error;
  auto window = render::Window::create(o, &error);
  if (!window) state.SkipWithError(("no window: " + error).c_str());
  return window;
}

// TORLUNE_BENCH_HIDE=path[,path...] hides those items (paths under the root), to read what each costs.
void hide_asked_items(engine::Node& root) {
  const char* hide = std::getenv("TORLUNE_BENCH_HIDE");
  if (!hide) return;
  std::string all = hide;
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find(',', at);
    if (end == std::string::npos) end = all.size();
    auto* n = dynamic_cast<render::CanvasItem*>(root.get_node(all.substr(at, end - at)));
    if (n)
      n->set_visible(false);
    else
      std::fprintf(stderr, "no item %s\n", all.substr(at, end - at).c_str());
    at = end + 1;
  }
}

// Runs `frames` frames of the tree in the window and reports their cost.
void time_frames(benchmark::State& state, const char* name, engine::SceneTree& tree, render::Window& window, int frames) {
  render::RunOptions ro;
  double cpu = 0, wall = 0;
  long faults = 0;
  for (auto _ : state) {
    const double c0 = cpu_seconds();
    const long f0 = minor_faults();
    const auto t0 = Clock::now();
    ro.max_frames = frames;
    render::run_windowed(tree, window, ro);
    cpu = cpu_seconds() - c0;
    faults = minor_faults() - f0;
    wall = std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / frames;
  state.counters["page_faults_per_frame"] = double(faults) / frames;
  if (const auto use = core::memory_use()) {
    state.counters["rss_mb"] = use->resident_mb;
    state.counters["peak_rss_mb"] = use->peak_mb;
  }
  state.counters["draw_calls"] = window.canvas().stats().draw_calls;
  state.counters["commands"] = window.canvas().stats().commands;
  state.counters["vertices"] = window.canvas().stats().vertices;
  state.counters["pictures_made"] = window.canvas().stats().pictures_made;
  state.counters["outlines_kept"] = window.canvas().stats().outlines_kept;
  state.counters["kept_outline_mb"] = double(window.canvas().kept_outline_bytes()) / (1 << 20);
  state.counters["fps"] = frames / wall;
  // TORLUNE_BENCH_SHOTS=folder: a picture of each screen after its timed frames.
  if (const char* folder = std::getenv("TORLUNE_BENCH_SHOTS")) {
    ro.max_frames = 1;
    ro.screenshot_at_exit = std::string(folder) + "/" + name + ".png";
    render::run_windowed(tree, window, ro);
  }
}

void screen_frames(benchmark::State& state, const char* name, const char* screen) {
  auto window = open_window(state);
  if (!window) return;
  test::HeadlessTree h;
  screens::register_all(h.tree);
  if (screen) h.tree.change_screen(screen);
  render::RunOptions ro;
  ro.max_frames = 60;  // settle: fonts, pictures and stand-ins made, entrances over
  render::run_windowed(h.tree, *window, ro);
  hide_asked_items(h.root());
  time_frames(state, name, h.tree, *window, 240);
}

// The floor every screen pays: a cleared frame with nothing on it, presented.
void BM_Empty_Frame(benchmark::State& state) { screen_frames(state, "empty", nullptr); }
BENCHMARK(BM_Empty_Frame)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_StartScreen_Frame(benchmark::State& state) { screen_frames(state, "start", screens::FIRST_SCREEN); }
BENCHMARK(BM_StartScreen_Frame)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_SignInScreen_Frame(benchmark::State& state) { screen_frames(state, "sign_in", "lobby/LoginScreen"); }
BENCHMARK(BM_SignInScreen_Frame)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Lobby_Frame(benchmark::State& state) { screen_frames(state, "lobby", "lobby/MainLobby"); }
BENCHMARK(BM_Lobby_Frame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Battle_Frame(benchmark::State& state) {
  auto window = open_window(state);
  if (!window) return;
  bench::TwelveUnitFight fight;
  render::RunOptions ro;
  ro.max_frames = 120;  // the squads run in, the figures' frames and the backdrop are made
  render::run_windowed(fight.h.tree, *window, ro);
  fight.press_auto();
  ro.max_frames = 60;  // the first turns under way
  render::run_windowed(fight.h.tree, *window, ro);
  hide_asked_items(fight.h.root());
  const int turns_before = fight.scene() ? fight.scene()->driver().turns() : 0;
  time_frames(state, "battle", fight.h.tree, *window, 300);
  state.counters["units_standing"] = fight.units_standing();
  state.counters["turns_timed"] = (fight.scene() ? fight.scene()->driver().turns() : 0) - turns_before;
  state.counters["fight_over"] = fight.scene() && fight.scene()->driver().outcome_done() ? 1 : 0;
}
BENCHMARK(BM_Battle_Frame)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU per frame of the effects benchmarks' field with `units` units and `effects` live effects;
// the last frame's drawing figures go to `last`.
double field_cpu_ms(render::Window& window, int units, int effects, render::GlFrameStats* last = nullptr) {
  bench::Field field(true, units);
  field.effects = effects;
  render::WindowedLoop loop(field.f.tree, window, {});
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      field.top_up();
      loop.frame();
    }
  };
  frames(90);  // effects of every age
  const int timed = 240;
  const double c0 = cpu_seconds();
  frames(timed);
  const double ms = (cpu_seconds() - c0) * 1000.0 / timed;
  if (last) *last = window.canvas().stats();
  loop.finish();
  return ms;
}

void BM_BattleField_Growth(benchmark::State& state) {
  auto window = open_window(state);
  if (!window) return;
  double empty = 0, units = 0, busy = 0;
  render::GlFrameStats with_units, with_effects;
  for (auto _ : state) {
    empty = field_cpu_ms(*window, 0, 0);
    units = field_cpu_ms(*window, bench::UNITS, 0, &with_units);
    busy = field_cpu_ms(*window, bench::UNITS, bench::EFFECTS, &with_effects);
  }
  state.counters["draw_calls_12_units"] = with_units.draw_calls;
  state.counters["draw_calls_12_units_40_effects"] = with_effects.draw_calls;
  state.counters["vertices_12_units"] = with_units.vertices;
  state.counters["vertices_12_units_40_effects"] = with_effects.vertices;
  state.counters["triangles_12_units_40_effects"] = with_effects.triangles;
  state.counters["flat_triangles_12_units_40_effects"] = with_effects.flat_triangles;
  state.counters["unlit_triangles_12_units_40_effects"] = with_effects.unlit_triangles;
  state.counters["cpu_ms_empty"] = empty;
  state.counters["cpu_ms_12_units"] = units;
  state.counters["cpu_ms_12_units_40_effects"] = busy;
  state.counters["ms_per_unit"] = (units - empty) / bench::UNITS;
  state.counters["ms_per_effect"] = (busy - units) / bench::EFFECTS;
}
BENCHMARK(BM_BattleField_Growth)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Hidden(benchmark::State& state) {
  auto window = open_window(state);
  if (!window) return;
  test::HeadlessTree h;
  screens::register_all(h.tree);
  h.tree.change_screen(screens::FIRST_SCREEN);
  render::RunOptions ro;
  ro.max_frames = 30;
  render::run_windowed(h.tree, *window, ro);
  SDL_HideWindow(window->sdl_window());
  double share = 0;
  for (auto _ : state) {
    const double c0 = cpu_seconds();
    const auto t0 = Clock::now();
    ro.max_frames = 0;
    ro.quit_after = 3.0;
    render::run_windowed(h.tree, *window, ro);
    share = (cpu_seconds() - c0) / std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["cpu_percent_of_a_core"] = share * 100.0;
}
BENCHMARK(BM_Hidden)->Iterations(1)->Unit(benchmark::kMillisecond);

// What one run of the game binary showed: when its first frame came, the CPU and page faults of
// the whole process (every thread; from wait4), and the memory the game itself reports as its
// run ends (its peak and resident set read from its own /proc status: the wait4 peak of a forked
// child also counts the pages of the bench it was forked from).
struct GameRun {
  bool ok = false;
  double first_frame_ms = 0, cpu_s = 0;
  long minor_faults = 0;
  std::optional<core::MemoryUse> memory;
  std::string error;
};

// The game binary to start: TORLUNE_BENCH_GAME when set (another build's, to compare), else the
// one built beside this bench.
const char* game_binary() {
  const char* asked = std::getenv("TORLUNE_BENCH_GAME");
  return asked && *asked ? asked : TORLUNE_GAME_BINARY;
}

// "... memory peak 123.4 MB, resident 120.0 MB" (the game's closing line), or none.
std::optional<core::MemoryUse> memory_in_line(const std::string& line) {
  const std::size_t at = line.find("memory peak ");
  if (at == std::string::npos) return std::nullopt;
  core::MemoryUse use;
  if (std::sscanf(line.c_str() + at, "memory peak %lf MB, resident %lf MB", &use.peak_mb, &use.resident_mb) != 2)
    return std::nullopt;
  return use;
}

GameRun run_game(const std::vector<std::string>& args, const std::string& user_dir) {
  GameRun run;
  int pipe_fd[2];
  if (pipe(pipe_fd) != 0) {
    run.error = "no pipe";
    return run;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(game_binary()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fd[1], STDOUT_FILENO);
    close(pipe_fd[0]);
    close(pipe_fd[1]);
    setenv("TORLUNE_USER_DIR", user_dir.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fd[1]);
  std::FILE* out = fdopen(pipe_fd[0], "r");
  char line[1024];
  while (std::fgets(line, sizeof line, out)) {
    const std::string text = line;
    if (run.first_frame_ms == 0 && text.find("first frame presented") != std::string::npos)
      run.first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (auto use = memory_in_line(text)) run.memory = use;
  }
  std::fclose(out);
  int status = 0;
  rusage u{};
  wait4(pid, &status, 0, &u);
  run.cpu_s = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  run.minor_faults = u.ru_minflt;
  if (run.first_frame_ms == 0) run.error = "the game presented no frame";
  else if (!run.memory) run.error = "the game did not report its memory";
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.error = "the game did not end cleanly";
  run.ok = run.error.empty();
  return run;
}

std::string fresh_user_dir(const char* what) {
  const std::string dir = scratch_root() + "/" + what;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Starts the game binary and reads its log until the first frame is presented.
void BM_ColdStart(benchmark::State& state) {
  pick_video_driver();
  GameRun run;
  const std::string dir = fresh_user_dir("cold");
  for (auto _ : state) run = run_game({"--frames=90"}, dir);
  std::filesystem::remove_all(dir);
  if (!run.ok) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  state.counters["first_frame_ms"] = run.first_frame_ms;
  state.counters["rss_mb"] = run.memory->resident_mb;
  state.counters["peak_rss_mb"] = run.memory->peak_mb;
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game binary itself in the bench fight (`--benchfight`, six against six on automatic play):
// its resident memory at the end of the timed frames and its peak, and the CPU per frame of the
// process, read as the difference of two runs of SETTLE and SETTLE + TIMED frames (start-up,
// the squads' entrance and the first figures made fall in both).
void BM_Game_BenchFight(benchmark::State& state) {
  pick_video_driver();
  constexpr int SETTLE = 180, TIMED = 300;
  const std::string dir = fresh_user_dir("fight");
  {
    // Automatic play saved on, as a player who left it on: the fight plays itself from the start.
    core::ConfigFile prefs;
    prefs.set_value("battle", "auto", true);
    prefs.save(std::filesystem::path(dir) / "battle_prefs.cfg");
  }
  GameRun shorter, longer;
  for (auto _ : state) {
    shorter = run_game({"--benchfight", "--frames=" + std::to_string(SETTLE)}, dir);
    longer = run_game({"--benchfight", "--frames=" + std::to_string(SETTLE + TIMED)}, dir);
  }
  std::filesystem::remove_all(dir);
  if (!shorter.ok || !longer.ok) {
    state.SkipWithError((shorter.ok ? longer.error : shorter.error).c_str());
    return;
  }
  state.counters["cpu_ms_per_frame"] = (longer.cpu_s - shorter.cpu_s) * 1000.0 / TIMED;
  state.counters["page_faults_per_frame"] = double(longer.minor_faults - shorter.minor_faults) / TIMED;
  state.counters["rss_mb"] = longer.memory->resident_mb;
  state.counters["peak_rss_mb"] = longer.memory->peak_mb;
}
BENCHMARK(BM_Game_BenchFight)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

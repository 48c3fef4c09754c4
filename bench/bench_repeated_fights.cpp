// Memory over a session of fights: the battle scene with its interface plays a stage on automatic
// play at 4x to its result window and goes back to the lobby, again and again; after each return
// the heap in use and the tree's nodes and timers are read. Once the first fights have filled the
// caches (figures, backdrops, shaped texts) the figures must stay level: every fight's nodes,
// timers and pictures go with its screen.
//
// The session draws through the GL back end on a hidden offscreen window (the figures' frames,
// backdrops and glyph pages become textures as in a windowed run); without a GL context it runs
// headless and the counters hold the tree's own memory.
//
//   BM_SameStage   stage 1-1 twenty times (a player retrying or farming one stage)
//   BM_StageChain  1-1 .. 1-8 in turn, twenty fights (a player going stage after stage)
// Counters: heap in use (bytes, the C library's allocator) after fight 1, 5 and 20, the growth per
// fight from fight 10 to 20 (every stage
// of the chain seen at least once by then), and the nodes and timers left after fight 20.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/backend.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/gl_canvas.hpp"
#include "render/window.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/screen_registry.hpp"
#include "screens/kit/story/story_db.hpp"

namespace {

using namespace torlune;

std::size_t heap_in_use() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

int count_nodes(engine::Node& node) {
  int n = 1;
  for (engine::Node* child : node.get_children()) n += count_nodes(*child);
  return n;
}

// An offline player in a user folder of its own, every screen registered, the battle scene with
// its presentation on a fixed seed and the story switched off (the fight itself each time).
class Session {
  std::filesystem::path _dir;
  screens::BattlePresentation _presentation;  // made before the tree, so it outlives the tree's scenes
  std::unique_ptr<render::Window> _window;    // the same: pictures the scenes hold go before the GL context

 public:
  Session() : _dir(std::filesystem::temp_directory_path() / "torlune_bench_repeated_fights") {
    core::set_log_quiet(true);
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    core::set_user_dir_override(_dir);
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    battle::BattleDriver::reset_run_flags();
    screens::StoryDB::set_story_switched_off(true);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions o;
    o.size = {1152, 648};
    o.reference = {1152, 648};
    o.hidden = true;
    o.resizable = false;
    o.vsync = false;
    o.high_dpi = false;
    std::string error;
    _window = render::Window::create(o, &error);
    render::set_canvas_size(tree, {1152, 648});
    screens::register_all(tree);
    battle::BattlePrototype::Config config;
    _presentation.install(config, tree);
    config.args = battle::BattleArgs({}, [](std::string_view name) -> std::optional<std::string> {
      if (name == "BATTLE_SEED") return "11";
      return std::nullopt;
    });
    battle::BattlePrototype::register_screen(tree, config);
    tree.change_screen(screens::MainLobby::SCREEN);
    tree.advance(0.0);
  }
  ~Session() {
    tree.change_screen(screens::MainLobby::SCREEN);
    tree.advance(0.0);
    battle::BattleReport::clear_pending();
    data::StageDB::current_stage_id = "1-1";
    data::Formation::reset_lanes();
    screens::StoryDB::set_story_switched_off(false);
    backend::Backend::instance().reset();
    core::clear_user_dir_override();
    std::filesystem::remove_all(_dir);
    core::set_log_quiet(false);
  }

  // One fight of `stage` to its result window, then back to the lobby; false when it did not end.
  bool fight(const std::string& stage) {
    data::StageDB::current_stage_id = stage;
    tree.change_screen(battle::BattlePrototype::SCENE_NAME);
    tree.advance(0.0);
    auto* scene = dynamic_cast<battle::BattlePrototype*>(tree.current_screen());
    if (!scene) return false;
    frames(0.5);
    auto* ui = dynamic_cast<screens::BattleUI*>(scene->get_node("BattleUI"));
    if (ui && !ui->is_auto_battle()) ui->auto_button()->pressed.emit();
    tree.set_time_scale(4.0);
    battle::BattleDriver& driver = scene->driver();
    // Fast-forwarded, with a frame drawn every quarter second of fight.
    for (int i = 0; i < 4000 && !driver.outcome_done(); ++i) {
      tree.run_until([&driver] { return driver.outcome_done(); }, 0.25);
      draw();
    }
    const bool ended = driver.outcome_done();
    frames(1.5);  // the result window comes up
    tree.change_screen(screens::MainLobby::SCREEN);
    frames(1.0);
    return ended;
  }

  bool has_gl() const { return _window != nullptr; }

  engine::SceneTree tree;

 private:
  void frames(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) tree.advance(1.0 / 60.0);
    draw();
  }
  void draw() {
    if (!_window) return;
    _window->begin_frame(render::Color::black());
    render::CanvasDrawer drawer;
    drawer.draw(tree.root(), _window->canvas(), engine::Transform2D::translation(render::canvas_offset(tree)));
    _window->canvas().flush();
    // Read back: the software driver of an offscreen run otherwise keeps every frame's buffers
    // queued (tens of megabytes a fight that a shown window's swap lets go), which would hide
    // the game's own figures.
    (void)_window->canvas().read_pixels().width();
  }

};

template <class StageOf>
void play_session(benchmark::State& state, StageOf stage_of) {
  for (auto _ : state) {
    Session session;
    std::size_t after_1 = 0, after_5 = 0, after_10 = 0, after_20 = 0;
    int ended = 0;
    for (int i = 1; i <= 20; ++i) {
      ended += session.fight(stage_of(i)) ? 1 : 0;
      if (i == 1) after_1 = heap_in_use();
      if (i == 5) after_5 = heap_in_use();
      if (i == 10) after_10 = heap_in_use();
      if (i == 20) after_20 = heap_in_use();
    }
    state.counters["heap_after_1"] = static_cast<double>(after_1);
    state.counters["heap_after_5"] = static_cast<double>(after_5);
    state.counters["heap_after_20"] = static_cast<double>(after_20);
    state.counters["growth_per_fight_10_20"] =
        (static_cast<double>(after_20) - static_cast<double>(after_10)) / 10.0;
    state.counters["fights_ended"] = ended;
    state.counters["gl"] = session.has_gl() ? 1 : 0;
    state.counters["nodes_after_20"] = count_nodes(session.tree.root());
    state.counters["timers_after_20"] = static_cast<double>(session.tree.scheduler().size());
  }
}

void BM_SameStage(benchmark::State& state) {
  play_session(state, [](int) { return std::string("1-1"); });
}
BENCHMARK(BM_SameStage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StageChain(benchmark::State& state) {
  play_session(state, [](int i) { return "1-" + std::to_string((i - 1) % 8 + 1); });
}
BENCHMARK(BM_StageChain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

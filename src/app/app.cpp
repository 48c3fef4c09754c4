#include "app/app.hpp"

#include <cstdio>
#include <string>

#include "app/command_line.hpp"
#include "app/headless_loop.hpp"
#include "battle/battle_prototype.hpp"
#include "core/log.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::app {

int run(int argc, char** argv) {
  CommandLine cl = CommandLine::parse(argc, argv);
  if (cl.version) {
    std::printf("torlune %s\n", TORLUNE_VERSION);
    return 0;
  }
  if (!cl.errors.empty()) {
    for (const auto& e : cl.errors) core::log_error(e);
    return 2;
  }
  core::log_info("Torlune " TORLUNE_VERSION);

  engine::SceneTree tree;
  // Start-up order of the global services and the first screen goes here as they land
  // (Backend, GameSettings, MusicManager, PatchLoader, PlayerProfile, then the start screen).

  battle::BattlePrototype::Config battle_config;
  battle_config.args = battle::BattleArgs::from_process(cl.args);
  battle::BattlePrototype::register_screen(tree, battle_config);

  if (cl.headless && !cl.stage.empty()) {
    // One fight on automatic play, fast-forwarded from deadline to deadline to its result.
    tree.change_screen(battle::BattlePrototype::SCENE_NAME);
    const bool done = tree.run_until([&tree] {
      auto* scene = dynamic_cast<battle::BattlePrototype*>(tree.current_screen());
      return scene != nullptr && scene->driver().outcome_done();
    });
    return done ? 0 : 1;
  }

  if (cl.headless) {
    // No window and no audio device: the tree runs on its own in real time.
    HeadlessLoop::install_signal_handlers();
    HeadlessLoop::Limits limits;
    limits.quit_after = cl.quit_after;
    limits.frames = cl.frames;
    HeadlessLoop::SystemClock clock;
    int code = HeadlessLoop::run(tree, limits, clock);
    core::log_info("headless run ended after " + std::to_string(tree.frame()) + " frames");
    return code;
  }

  // The windowed main loop (SDL window and events, renderer draw hook, audio) is added here with
  // the renderer; until then only headless runs are possible.
  core::log_warn("no window yet: run with --headless");
  return 0;
}

}  // namespace torlune::app

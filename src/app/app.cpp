#include "app/app.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.hpp"
#include "app/display_check.hpp"
#include "app/game_services.hpp"
#include "app/platform_audio.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/bench_fight.hpp"
#include "screens/lobby/lobby_ambience.hpp"
#include "screens/screen_registry.hpp"
#include "platform/frame_driver.hpp"
#include "platform/page.hpp"
#include "platform/sdl_audio_device.hpp"
#include "services/app_events.hpp"
#include <SDL.h>
#include "app/headless_loop.hpp"
#include "battle/battle_prototype.hpp"
#include "core/log.hpp"
#include "core/process_memory.hpp"
#include "engine/scene_tree.hpp"
#include "render/run_windowed.hpp"
#include "render/window.hpp"

namespace torlune::app {

namespace {
// The screen the command line asks for (a fight, the lobby), else the title or sign-in screen.
void open_first_screen(engine::SceneTree& tree, const CommandLine& cl) {
  const std::string name = cl.opening_screen(std::string(battle::BattlePrototype::SCENE_NAME),
                                             [&tree](const std::string& n) { return tree.has_screen(n); });
  if (!name.empty()) tree.change_screen(name);
}

// Everything a run uses, on the heap: on the web the frames go on after `run` returns.
// Members end in reverse order: the loop, the services, the audio, the window, then the tree
// (before the battle presentation its scenes use).
struct RunState {
  screens::BattlePresentation battle_presentation;
  engine::SceneTree tree;
  std::unique_ptr<render::Window> window;
  platform::SdlAudioDevice device;
  std::unique_ptr<PlatformAudio> audio;
  std::unique_ptr<GameServices> services;
  std::unique_ptr<render::WindowedLoop> loop;
};
}  // namespace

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

  auto run = std::make_unique<RunState>();
  screens::BattlePresentation& battle_presentation = run->battle_presentation;
  engine::SceneTree& tree = run->tree;

  battle::BattlePrototype::Config battle_config;
  battle_config.args = battle::BattleArgs::from_process(cl.args);
  // A windowed run shows the fight: interface, display services and sounds.
  if (!cl.headless) battle_presentation.install(battle_config, tree);
  battle::BattlePrototype::register_screen(tree, battle_config);
  screens::register_all(tree);
  if (cl.hour) screens::LobbyAmbience::hour_override = *cl.hour;

  if (cl.headless) {
    GameServices services(tree, cl, nullptr, nullptr, nullptr);
    if (!cl.stage.empty()) {
      // One fight on automatic play, fast-forwarded from deadline to deadline to its result.
      tree.change_screen(battle::BattlePrototype::SCENE_NAME);
      const bool done = tree.run_until([&tree] {
        auto* scene = dynamic_cast<battle::BattlePrototype*>(tree.current_screen());
        return scene != nullptr && scene->driver().outcome_done();
      });
      return done ? 0 : 1;
    }
    open_first_screen(tree, cl);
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

  // No display to show the window on: say so rather than run invisibly.
  if (!DisplayCheck::display_reachable([](const char* name) { return std::getenv(name); })) {
    core::log_error(DisplayCheck::NO_DISPLAY_LINE);
    return 1;
  }
  std::string error;
  render::WindowOptions wo;
  wo.hidden = false;
  wo.prefer_gles = platform::Page::present();  // a hosting page offers WebGL 2, which is GLES 3.0
  run->window = render::Window::create(wo, &error);
  render::Window* window = run->window.get();
  if (!window) {
    core::log_error("cannot open the game window: " + error);
    return 1;
  }
  if (!DisplayCheck::shows_window(std::getenv("SDL_VIDEODRIVER"), SDL_GetCurrentVideoDriver())) {
    core::log_error(DisplayCheck::NO_DISPLAY_LINE);
    return 1;
  }
  run->device.open();  // without a device the game runs silently (the device says why)
  run->audio = std::make_unique<PlatformAudio>(run->device);
  run->services = std::make_unique<GameServices>(tree, cl, window, run->audio.get(), run->audio.get());
  if (cl.opens_bench_fight()) {
    // The benchmarks' fight of six against six, with the six heroes' offline copies; made once
    // the settings are read, so that its title is in the player's language.
    screens::BenchFight::prepare();
    screens::BenchFight::level_offline_copies();
    battle_presentation.services().line_up_override = screens::BenchFight::line_up();
  }
  // A fight or the lobby named on the command line opens at once.
  open_first_screen(tree, cl);
  render::RunOptions ro;
  ro.on_event = [](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) services::AppEvents::focus_gained.emit();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) services::AppEvents::window_resized.emit();
    } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
      services::AppEvents::resumed.emit();
    }
  };
  if (cl.quit_after) ro.quit_after = *cl.quit_after;
  if (cl.frames) ro.max_frames = static_cast<int>(*cl.frames);
  ro.screenshot_at_exit = cl.screenshot;
  ro.wait_while_hidden = !platform::Page::present();
  ro.browser_frames = platform::Page::present();
  run->loop = std::make_unique<render::WindowedLoop>(tree, *window, ro);
  // Natively the frames run here and the exit code comes back; in a page they run after `run`
  // has returned (with 0), and the state goes with the last frame.
  int code = 0;
  RunState* state = run.release();
  platform::drive_frames([state] { return state->loop->frame(); },
                         [state, &code, native = !platform::Page::present()] {
                           const int c = state->loop->finish();
                           if (native) code = c;
                           // What the run took of the machine, for the benchmarks that start it.
                           if (const auto use = core::memory_use())
                             core::log_info("ran " + std::to_string(state->tree.frame()) + " frames; memory " +
                                            core::memory_use_text(*use));
                           delete state;
                         });
  return code;
}

}  // namespace torlune::app

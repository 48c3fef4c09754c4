#pragma once
// The game's command line: developer switches and headless options.
#include <optional>
#include <string>
#include <vector>

namespace torlune::app {

struct CommandLine {
  bool version = false;
  bool headless = false;
  std::optional<double> quit_after;  // seconds of real time
  std::optional<long> frames;        // frames to run before quitting
  std::string screenshot;            // --screenshot=<png>: a picture of the last frame
  // Developer switches.
  std::string stage;  // --stage=<id>
  bool lobby = false;  // --lobby: the run opens on the lobby
  bool benchfight = false;  // --benchfight: the run opens on the benchmarks' fight of six against six
  bool hard = false;
  bool unlockall = false;
  std::optional<int> hour;
  std::string patchurl;
  bool updatetest = false;
  bool updaterequired = false;
  bool tutorial = false;
  bool notutorial = false;
  bool nostory = false;
  std::vector<std::string> args;  // every user argument as given (a restart repeats them)
  std::vector<std::string> errors;

  static CommandLine parse(int argc, char** argv);
  static CommandLine parse(const std::vector<std::string>& args);

  // The screen the run opens on: the fight of `--stage` or `--benchfight` (the battle scene), else
  // the lobby with `--lobby`, else the title screen, else the sign-in screen; the first of those
  // `has_screen` knows, or empty when it knows none.
  template <class HasScreen>
  std::string opening_screen(const std::string& battle_scene, HasScreen has_screen) const {
    std::vector<std::string> wanted;
    if (!stage.empty() || opens_bench_fight()) wanted.push_back(battle_scene);
    if (lobby) wanted.emplace_back(LOBBY_SCREEN);
    wanted.emplace_back("StartScreen");
    wanted.emplace_back("lobby/LoginScreen");
    for (const auto& name : wanted)
      if (has_screen(name)) return name;
    return {};
  }
  static constexpr const char* LOBBY_SCREEN = "lobby/MainLobby";
  // Whether the run opens on the benchmarks' fight: `--benchfight` in a windowed run without
  // `--stage` (a stage named on the command line wins).
  bool opens_bench_fight() const { return benchfight && stage.empty() && !headless; }
};

}  // namespace torlune::app

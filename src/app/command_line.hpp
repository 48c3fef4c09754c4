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
};

}  // namespace torlune::app

#pragma once
// What the battle reads of the program's start: the developer switches "--stage=<id>" and
// "--hard" and the environment variable BATTLE_SEED. The app hands it in; tests build their own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torlune::battle {

class BattleArgs {
 public:
  BattleArgs() = default;
  BattleArgs(std::vector<std::string> args, std::function<std::optional<std::string>(std::string_view)> env)
      : _args(std::move(args)), _env(std::move(env)) {}
  // The real command line and the process environment.
  static BattleArgs from_process(std::vector<std::string> args);

  // The id after "--stage=" (the last one wins); empty when none is given.
  std::string stage() const;
  bool hard() const;
  // BATTLE_SEED as a whole number when set, not empty and a number (else none: a fresh seed).
  std::optional<std::uint32_t> seed() const;

 private:
  std::vector<std::string> _args;
  std::function<std::optional<std::string>(std::string_view)> _env;
};

}  // namespace torlune::battle

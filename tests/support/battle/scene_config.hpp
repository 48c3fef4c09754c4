#pragma once
// The battle scene's set-up for driver tests: the given services and interface (under a
// "BattleUI" node with its "MainControl"), a command line and a fixed BATTLE_SEED.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_prototype.hpp"
#include "engine/node.hpp"

namespace torlune::test {

inline battle::BattlePrototype::Config scene_config(battle::BattleServices& services, battle::BattleView& view,
                                                    std::vector<std::string> args = {}, std::uint32_t seed = 7) {
  battle::BattlePrototype::Config config;
  config.services = &services;
  config.make_ui = [&view](battle::BattleView*& v) {
    v = &view;
    auto ui = std::make_unique<engine::Node>("BattleUI");
    ui->make_child<engine::Node>("MainControl");
    return ui;
  };
  config.args = battle::BattleArgs(std::move(args), [seed](std::string_view name) -> std::optional<std::string> {
    if (name == "BATTLE_SEED") return std::to_string(seed);
    return std::nullopt;
  });
  return config;
}

}  // namespace torlune::test

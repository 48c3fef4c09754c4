#pragma once
// The real battle scene registered in a tree with its presentation, its fights on a fixed seed:
//   register_seeded_battle(presentation, h.tree, {"--stage=1-4"});
//   h.tree.change_screen(battle::BattlePrototype::SCENE_NAME);
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/battle_args.hpp"
#include "battle/battle_prototype.hpp"
#include "engine/scene_tree.hpp"
#include "screens/battle_view/battle_presentation.hpp"

namespace torlune::test {

inline void register_seeded_battle(screens::BattlePresentation& presentation, engine::SceneTree& tree,
                                   std::vector<std::string> args, std::string seed = "11") {
  battle::BattlePrototype::Config config;
  presentation.install(config, tree);
  config.args = battle::BattleArgs(std::move(args), [seed](std::string_view name) -> std::optional<std::string> {
    if (name == "BATTLE_SEED") return seed;
    return std::nullopt;
  });
  battle::BattlePrototype::register_screen(tree, config);
}

}  // namespace torlune::test

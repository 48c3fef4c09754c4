#include "screens/battle_view/battle_presentation.hpp"

#include "engine/scene_tree.hpp"
#include "screens/battle_view/arena_hud.hpp"
#include "screens/battle_view/battle_results_host.hpp"
#include "screens/battle_view/battle_ui.hpp"

namespace torlune::screens {

void BattlePresentation::install(battle::BattlePrototype::Config& config, engine::SceneTree& tree) {
  _sound.set_anchor(&tree.root());
  config.services = &_services;
  config.sound = &_sound;
  config.fx = &_effects;
  // No strip art ships: every strip a recipe names gets its drawn stand-in.
  _effects.use_strip_stand_ins();
  if (!BattleUI::arena_hud_factory) BattleUI::arena_hud_factory = &ArenaHud::make;
  config.make_ui = [](battle::BattleView*& view) -> std::unique_ptr<engine::Node> {
    auto ui = std::make_unique<BattleUI>(true);
    // The game's results and ways out, unless a factory of another host is installed.
    if (!BattleUI::result_host_factory) ui->set_result_host(std::make_unique<BattleResultsHost>());
    view = ui.get();
    return ui;
  };
}

}  // namespace torlune::screens

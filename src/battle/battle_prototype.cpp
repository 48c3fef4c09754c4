#include "battle/battle_prototype.hpp"

#include "battle/battle_report.hpp"
#include "battle/turn_manager.hpp"
#include "data/mode_calls.hpp"
#include "data/stage_progress.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::battle {

BattlePrototype::BattlePrototype(const Config& config) : engine::Node(std::string(SCENE_NAME)) {
  // The report a won fight leaves is taken by the stage records.
  if (!data::StageProgress::take_pending_report) data::StageProgress::take_pending_report = &BattleReport::take;

  auto* background = make_child<engine::Node>("BackgroundLayer");
  engine::Node* picture = background->make_child<engine::Node>("TextureRect");
  _turn_manager = make_child<TurnManager>();
  // Nothing of these runs per frame (the picture nodes are replaced by drawn ones with the screens).
  set_process(false);
  background->set_process(false);
  picture->set_process(false);
  _turn_manager->set_process(false);

  BattleView* view = nullptr;
  std::unique_ptr<engine::Node> ui = config.make_ui ? config.make_ui(view) : nullptr;
  if (!ui) {
    ui = std::make_unique<engine::Node>("BattleUI");
    ui->set_process(false);
    ui->make_child<engine::Node>("MainControl")->set_process(false);
  }
  if (view == nullptr) view = &_own_view;
  ui->set_name("BattleUI");
  engine::Node* ui_node = add_child(std::move(ui));

  BattleDriver::Setup setup;
  setup.services = config.services;
  setup.view = view;
  setup.ui_node = ui_node;
  setup.background = picture;
  setup.fx = config.fx;
  setup.sound = config.sound;
  setup.args = config.args;
  // The units (the driver's children) are drawn over the background and under the interface.
  _driver = add_child(std::make_unique<BattleDriver>(*_turn_manager, std::move(setup)));
  move_child(_driver, 1);
}

void BattlePrototype::_ready() { _driver->start(); }

void BattlePrototype::register_screen(engine::SceneTree& tree, Config config) {
  // The modes send the report of the fight they finish.
  data::ModeCalls::pending_report = [] { return BattleReport::pending(); };
  tree.register_screen(std::string(SCENE_NAME),
                       [config = std::move(config)] { return std::make_unique<BattlePrototype>(config); });
}

}  // namespace torlune::battle

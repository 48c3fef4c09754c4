#pragma once
// The battle scene "BattlePrototype": every battle mode plays in it. Its nodes are the driver
// "battle_test" (whose children are the units), the turn loop "TurnManager", the interface
// "BattleUI" with its overlay layer "MainControl", and "BackgroundLayer" with "TextureRect".
// Nothing is handed to the scene directly: the starting screen leaves static state in the data
// classes and changes to this scene.
#include <functional>
#include <memory>
#include <string_view>

#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_services.hpp"
#include "battle/battle_view.hpp"
#include "battle/effect_sink.hpp"
#include "battle/sound_sink.hpp"
#include "engine/node.hpp"

namespace torlune::engine {
class SceneTree;
}

namespace torlune::battle {

class TurnManager;

class BattlePrototype : public engine::Node {
 public:
  static constexpr std::string_view SCENE_NAME = "BattlePrototype";

  // What the game gives the scene; every member may stay empty (a headless, offline fight).
  struct Config {
    BattleServices* services = nullptr;
    // Makes the "BattleUI" node and answers the interface it carries; none: a null interface.
    std::function<std::unique_ptr<engine::Node>(BattleView*& view)> make_ui;
    EffectSink* fx = nullptr;
    SoundSink* sound = nullptr;
    BattleArgs args;
  };

  explicit BattlePrototype(const Config& config);
  std::string_view type_name() const override { return "BattlePrototype"; }

  BattleDriver& driver() const { return *_driver; }
  TurnManager& turn_manager() const { return *_turn_manager; }

  // Registers the scene's factory under SCENE_NAME.
  static void register_screen(engine::SceneTree& tree, Config config);

 protected:
  void _ready() override;

 private:
  BattleDriver* _driver = nullptr;
  TurnManager* _turn_manager = nullptr;
  NullBattleView _own_view;  // the interface when the game gives none
};

}  // namespace torlune::battle

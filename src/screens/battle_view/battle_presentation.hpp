#pragma once
// The battle scene's presentation in a windowed run: the interface (BattleUI), the display
// services, the on-field effects and the sound sink, installed into the scene's configuration. Runs without a display
// keep the scene's null forms. The object must outlive the tree whose scenes use it.
#include "battle/battle_prototype.hpp"
#include "screens/battle_view/battle_display_services.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/battle_view/battle_sound.hpp"

namespace torlune::screens {

class BattlePresentation {
 public:
  void install(battle::BattlePrototype::Config& config, engine::SceneTree& tree);

  BattleDisplayServices& services() { return _services; }
  BattleSound& sound() { return _sound; }
  BattleEffects& effects() { return _effects; }

 private:
  BattleDisplayServices _services;
  BattleSound _sound;
  BattleEffects _effects;
};

}  // namespace torlune::screens

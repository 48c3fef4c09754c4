#pragma once
// ArenaOverlay: what BattleUI needs of the arena match's overlay once it is on screen: the turn of
// the fight. The overlay itself is made by a factory the game installs (BattleUI::arena_hud_factory).
namespace torlune::screens {

class ArenaOverlay {
 public:
  virtual ~ArenaOverlay() = default;
  virtual void set_round(int round) = 0;
};

}  // namespace torlune::screens

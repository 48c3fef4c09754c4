#pragma once
// The kit of every unit without one of its own: a single hit, a stronger hit, and a blow on the
// target side's front row (the whole side when nobody stands in front). The stat is the physical
// attack for physical units and the magic attack for magical ones; raw damage is the stat times
// the ratio cut toward zero. Every skill moves as the generic attack (a projectile for a ranged
// unit, else the melee dash).
#include <memory>

#include "battle/unit_kit.hpp"

namespace torlune::battle {

class GenericKit : public UnitKit {
 public:
  // Skill 2 hits harder on a back-row target when the unit's name says it is Zephyr.
  static constexpr double ZEPHYR_BACK_ROW_BONUS = 1.5;

  void perform_skill(BattleUnit& self, int skill_slot, BattleUnit* target, Release&& on_release) override;
  int execute_skill(BattleUnit& self, int skill_slot, BattleUnit* target) override;

  // One shared instance (the kit keeps no state).
  static std::shared_ptr<UnitKit> shared();
};

}  // namespace torlune::battle

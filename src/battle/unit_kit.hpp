#pragma once
// The seam where a unit's skills are played and resolved. A kit is chosen by the unit's hero id
// (hand-written hero and monster kits, the table-driven monster kit, a generic kit); a unit
// without a kit resolves nothing and its attack motion lands at once.
#include "battle/inline_function.hpp"

namespace torlune::battle {

class BattleUnit;

class UnitKit {
 public:
  virtual ~UnitKit() = default;
  // Plays the skill's animation, effects and motion and calls `on_release` at the release.
  virtual void perform_skill(BattleUnit& self, int skill_slot, BattleUnit* target, Release&& on_release) {
    if (on_release) on_release();
  }
  // Spends the cooldown and applies the damage and effects; the damage dealt. The unit has set
  // its skill-up scale for the slot before it calls this.
  virtual int execute_skill(BattleUnit& self, int skill_slot, BattleUnit* target) = 0;
};

}  // namespace torlune::battle

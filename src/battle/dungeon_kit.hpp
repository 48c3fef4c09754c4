#pragma once
// The kit of every monster whose skills are rows of the kit table: the row's motion (lunge,
// projectile or cast) and its resolution (damage on one or all, a debuff try, a stat change on the
// victims or on itself, a heal of the weakest ally, a self heal, a taunt).
#include <memory>

#include "battle/unit_kit.hpp"
#include "data/dungeon_kits.hpp"
#include "data/hero_data.hpp"

namespace torlune::battle {

class DungeonKit : public UnitKit {
 public:
  void perform_skill(BattleUnit& self, int skill_slot, BattleUnit* target, std::function<void()> on_release) override {
    perform_dungeon_action(self, skill_slot, target, std::move(on_release));
  }
  int execute_skill(BattleUnit& self, int skill_slot, BattleUnit* target) override {
    return _execute_dungeon_skill(self, skill_slot, target);
  }

  static void perform_dungeon_action(BattleUnit& self, int skill_slot, BattleUnit* target,
                                     std::function<void()> on_release);
  // The sum of the damage dealt to every victim.
  static int _execute_dungeon_skill(BattleUnit& self, int skill_slot, BattleUnit* target);
  // One stat change of the slot's row on `unit`; true when it landed.
  static bool _dungeon_apply_mod(BattleUnit& self, BattleUnit& unit, const data::KitMod& mod, int skill_slot);
  // The lower-case element word the monster effects take.
  static std::string_view element_word(data::ElementType element);

  static std::shared_ptr<UnitKit> shared();
};

}  // namespace torlune::battle

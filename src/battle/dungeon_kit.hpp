#pragma once
// The kit of every monster whose skills are rows of the kit table: the row's motion (lunge,
// projectile or cast) and its resolution (damage on one or all, a debuff try, a stat change on the
// victims or on itself, a heal of the weakest ally, a self heal, a taunt).
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "battle/unit_kit.hpp"
#include "data/dungeon_kits.hpp"
#include "data/hero_data.hpp"

namespace torlune::battle {

class DungeonKit : public UnitKit {
 public:
  // The kit of one monster id, its three rows looked up once.
  explicit DungeonKit(std::string_view monster_id);

  void perform_skill(BattleUnit& self, int skill_slot, BattleUnit* target, Release&& on_release) override {
    _perform(self, row(skill_slot), skill_slot, target, std::move(on_release));
  }
  int execute_skill(BattleUnit& self, int skill_slot, BattleUnit* target) override {
    return _execute(self, row(skill_slot), skill_slot, target);
  }
  // The slot's row; the empty record for a slot the monster lacks.
  const data::MonsterKit& row(int skill_slot) const;

  // The same for any unit, its rows looked up by its id.
  static void perform_dungeon_action(BattleUnit& self, int skill_slot, BattleUnit* target,
                                     Release&& on_release);
  // The sum of the damage dealt to every victim.
  static int _execute_dungeon_skill(BattleUnit& self, int skill_slot, BattleUnit* target);
  // One stat change of the slot's row on `unit`; true when it landed.
  static bool _dungeon_apply_mod(BattleUnit& self, BattleUnit& unit, const data::KitMod& mod, int skill_slot);
  // The lower-case element word the monster effects take.
  static std::string_view element_word(data::ElementType element);

  // The shared kit of a monster id (kits keep no fight state).
  static std::shared_ptr<UnitKit> shared(std::string_view monster_id);

 private:
  static void _perform(BattleUnit& self, const data::MonsterKit& row, int skill_slot, BattleUnit* target,
                       Release&& on_release);
  static int _execute(BattleUnit& self, const data::MonsterKit& row, int skill_slot, BattleUnit* target);

  std::array<data::MonsterKit, 4> _rows;  // slots 1..3 and the empty record
};

}  // namespace torlune::battle

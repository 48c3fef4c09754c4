#pragma once
// The hand-written kits of the eight chapter-1 monsters: the action (animation, cast effect or
// swing sound, motion, `on_hit` at the moment the skill lands) and the resolution of each slot.
#include <cstdint>
#include <memory>
#include <string_view>

#include "battle/unit_kit.hpp"

namespace torlune::battle {

class MonsterKit : public UnitKit {
 public:
  enum class Monster : std::uint8_t {
    RIFT_IMP, CURSED_BUNNY, CURSED_GALE_HAWK, CURSED_SPORE, RIFT_SHIELDBEARER, RIFT_PHANTOM, CURSED_STONE_GOLEM,
    RIFT_WARDEN,
  };
  // Monster ids in the order the dispatcher tests them.
  static constexpr std::string_view IDS[] = {"rift_imp",          "cursed_bunny", "cursed_gale_hawk",
                                             "cursed_spore",      "rift_shieldbearer", "rift_phantom",
                                             "cursed_stone_golem", "rift_warden"};

  explicit MonsterKit(Monster monster) : _monster(monster) {}

  void perform_skill(BattleUnit& self, int skill_slot, BattleUnit* target, Release&& on_hit) override;
  int execute_skill(BattleUnit& self, int skill_slot, BattleUnit* target) override;

  static std::shared_ptr<UnitKit> shared(Monster monster);

 private:
  Monster _monster;
};

}  // namespace torlune::battle

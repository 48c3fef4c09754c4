/*
 * Turns a skill slot into damage for any unit, with one motion for all slots. perform_skill plays
 * the attack and passes on the release; execute_skill starts the cooldown of slots 2 and 3 and
 * strikes.
 */
#include "battle/generic_kit.hpp"

#include "battle/battle_unit.hpp"
#include "core/log.hpp"

namespace torlune::battle {
namespace {

int attack_stat(const BattleUnit& self) {
  return self.hero_data.damage_type == data::DamageType::MAGICAL ? self.m_atk : self.p_atk;
}

// The cast drops the fraction: a stat of 125 at a ratio of 1.5 gives 187.
int raw(const BattleUnit& self, double ratio) { return static_cast<int>(attack_stat(self) * ratio); }

}  // namespace

int GenericKit::execute_skill(BattleUnit& self, int skill_slot, BattleUnit* target) {
  switch (skill_slot) {
    case 1:
      if (target == nullptr || !target->is_alive) return 0;
      return target->take_damage(raw(self, BattleUnit::SKILL_1_RATIO), self);
    case 2: {
      // The cooldown starts before the target is checked, so a skill whose target has died is
      // still spent.
      self.skill_2_current_cd = self.hero_data.skill_2_max_cd;
      if (target == nullptr || !target->is_alive) return 0;
      double ratio = BattleUnit::SKILL_2_RATIO;
      if (self.hero_data.hero_name.find("Zephyr") != std::string::npos &&
          target->formation_row == FormationRow::BACK) {
        ratio *= ZEPHYR_BACK_ROW_BONUS;
        core::print_line(self.hero_data.hero_name + " strikes the back row!");
      }
      return target->take_damage(raw(self, ratio), self);
    }
    case 3: {
      self.skill_3_current_cd = self.hero_data.skill_3_max_cd;
      // Only null stops the blow; a dead target still goes to _get_cleave_targets.
      if (target == nullptr) return 0;
      const int amount = raw(self, BattleUnit::SKILL_3_RATIO);
      for (BattleUnit* victim : self._get_cleave_targets(*target)) victim->take_damage(amount, self);
      return 0;
    }
    default: return 0;
  }
}

void GenericKit::perform_skill(BattleUnit& self, int, BattleUnit* target, Release&& on_release) {
  if (BattleUnit::exists(target)) {
    self.perform_attack(*target, std::move(on_release));
  } else if (on_release) {
    // Without a target nothing moves, so the release runs at once.
    on_release();
  }
}

std::shared_ptr<UnitKit> GenericKit::shared() {
  static const std::shared_ptr<UnitKit> kit = std::make_shared<GenericKit>();
  return kit;
}

}  // namespace torlune::battle

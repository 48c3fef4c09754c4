#pragma once
// The kits of the eleven heroes: one action (animation, cast effect, motion, then the release) and
// one resolution per hero and skill. Numbers are the `KitConstants` of the unit.
#include <cstdint>
#include <memory>
#include <string_view>

#include "battle/unit_kit.hpp"

namespace torlune::battle {

class HeroKit : public UnitKit {
 public:
  enum class Hero : std::uint8_t { AIDEN, LUMI, STELLA, NERISSA, VAREK, MIRA, ELDRIN, RAINA, VESPER, ORRIN, SYLVARA };

  explicit HeroKit(Hero hero) : _hero(hero) {}
  Hero hero() const { return _hero; }

  void perform_skill(BattleUnit& self, int skill_slot, BattleUnit* target, Release&& on_release) override;
  int execute_skill(BattleUnit& self, int skill_slot, BattleUnit* target) override;

  // The shared kit of a hero (kits keep no state).
  static std::shared_ptr<UnitKit> shared(Hero hero);

 private:
  Hero _hero;
};

}  // namespace torlune::battle

#pragma once
// Small steps every hand-written kit repeats: the usable check that spends the cooldown, a rounded
// hit, the slot's animation, an effect on a unit, timed and projectile releases.
#include <array>
#include <memory>
#include <string_view>

#include "battle/battle_unit.hpp"
#include "core/text_util.hpp"

namespace torlune::battle {

class KitSteps {
 public:
  // One shared kit per value of the kit's enum (kits keep no fight state).
  template <class Kit, std::size_t N, class E>
  static std::shared_ptr<UnitKit> shared_of(E which) {
    static const std::array<std::shared_ptr<UnitKit>, N> kits = [] {
      std::array<std::shared_ptr<UnitKit>, N> out;
      for (std::size_t i = 0; i < N; ++i) out[i] = std::make_shared<Kit>(static_cast<E>(i));
      return out;
    }();
    return kits[static_cast<std::size_t>(which)];
  }

  // Skills 2 and 3 ask `can_use_skill` again; when allowed the cooldown restarts at once.
  static bool use(BattleUnit& self, int slot) {
    if (slot != 2 && slot != 3) return slot == 1;
    if (!self.can_use_skill(slot)) return false;
    spend(self, slot);
    return true;
  }
  static void spend(BattleUnit& self, int slot) {
    if (slot == 2) self.skill_2_current_cd = self.hero_data.skill_2_max_cd;
    if (slot == 3) self.skill_3_current_cd = self.hero_data.skill_3_max_cd;
  }
  static int round(double amount) { return static_cast<int>(core::round_half_away(amount)); }
  // Raw damage = stat x ratio, rounded, through the victim's damage pipeline.
  static int hit(BattleUnit& self, BattleUnit& victim, double stat, double ratio) {
    return victim.take_damage(round(stat * ratio), self);
  }
  static std::string_view animation(int slot) {
    return slot == 1 ? "attack" : slot == 2 ? "special" : "ultimate";
  }
  // A recipe whose first argument is `on` (an impact on a target, a heal on an ally).
  static void fx(BattleUnit& on, std::string_view recipe, bool flag = false) {
    if (!on.context().fx->draws()) return;
    FxArgs args;
    args.flag = flag;
    on._fx_args(recipe, args);
  }
  // Releases after `delay` of battle time.
  static void timed(BattleUnit& self, double delay, Release&& release) {
    self._after(delay, std::move(release));
  }
  // After `delay`, a projectile at the target (if it still exists then); the release is its arrival.
  static void shoot(BattleUnit& self, double delay, BattleUnit* target, Release&& release) {
    if (!BattleUnit::exists(target)) return;
    const UnitRef aimed(target);
    self._after(delay, [&self, aimed, release = std::move(release)]() mutable {
      // Made from a unit, the reference reads that unit or null: no dynamic cast is needed.
      self.play_ranged_attack(static_cast<BattleUnit*>(aimed.get()), std::move(release));
    });
  }
};

}  // namespace torlune::battle

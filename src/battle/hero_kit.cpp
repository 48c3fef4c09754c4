// The heroes' actions: what plays between the start of a skill and its release.
#include "battle/hero_kit.hpp"

#include <array>

#include "battle/battle_unit.hpp"
#include "battle/kit_steps.hpp"

namespace torlune::battle {
namespace {

using K = KitSteps;

// A melee swing: the slot's animation, the swing sound, then the lunge.
void swing_lunge(BattleUnit& self, BattleUnit* target, double wait, double travel, double reach, Release&& release) {
  self._play_visual_animation("attack");
  // The sound is timed apart from the lunge, so a change to `wait` or `travel` does not move it.
  self._sound_after("swing", 0.2, -8.0);
  // Here `reach` comes last, after the release, unlike in this helper's own parameters.
  self._lunge_or_release(target, wait, travel, std::move(release), reach);
}

// The slot's animation and cast effect, then a release after `delay`.
void cast(BattleUnit& self, int slot, std::string_view recipe, double delay, Release&& release) {
  self._play_visual_animation(K::animation(slot));
  // An empty recipe means a cast without an effect.
  if (!recipe.empty()) self._fx(recipe);
  K::timed(self, delay, std::move(release));
}

// Skill 1 of a ranged hero: "attack", then a projectile after `delay`.
void shot(BattleUnit& self, BattleUnit* target, double delay, Release&& release) {
  self._play_visual_animation("attack");
  // The target is passed on unchecked, null included, so callers need no test of their own.
  K::shoot(self, delay, target, std::move(release));
}

}  // namespace

void HeroKit::perform_skill(BattleUnit& self, int slot, BattleUnit* target, Release&& release) {
  // Any other slot becomes the basic attack. The branches below test for 1 and 2 and take the rest
  // as 3, so without this line a slot of 7 would play Stella's starfall.
  if (slot < 1 || slot > 3) slot = 1;
  // Each case ends by handing on the release or running it. A hero added without a case would
  // leave the switch with the release never run, and the skill would not resolve.
  switch (_hero) {
    case Hero::AIDEN:
      if (slot == 1) {
        if (BattleUnit::exists(target)) {
          self.perform_attack(*target, std::move(release));
        } else {
          // With nobody to dash at, the release runs at once and the action still ends.
          release();
        }
      } else if (slot == 3) {
        self.perform_aiden_ultimate(std::move(release));
      } else {
        // Slot 2 has no lead-in: its animation and effects start in execute_skill.
        release();
      }
      return;
    case Hero::LUMI:
      if (slot == 1) return shot(self, target, 0.36, std::move(release));
      if (slot == 2) {
        self._play_visual_animation("special");
        if (self.painted()) {
          FxArgs args;
          // The effect takes its end point relative to the caster: from (200, 400) to a body
          // centre at (700, 340) it is (500, -60). Without a target a fixed point stands in.
          args.to = BattleUnit::exists(target) ? target->get_body_center_global() - self.position
                                                : engine::Vec2{260.0f, -40.0f};
          self._fx_args("gale_cast_painted", args);
        } else {
          self._fx("gale_cast");
        }
        // Both looks share this delay, so the choice of effect does not change when the skill
        // lands.
        return K::timed(self, 0.42, std::move(release));
      }
      return cast(self, 3, self.painted() ? "tempest_cast_painted" : "tempest_cast", 0.42, std::move(release));
    case Hero::STELLA:
      if (slot == 1) return shot(self, target, 0.36, std::move(release));
      if (slot == 2) return cast(self, 2, "constellation_cast", 0.42, std::move(release));
      return cast(self, 3, "starfall_cast", 0.5, std::move(release));
    case Hero::NERISSA:
      if (slot == 1) return shot(self, target, 0.35, std::move(release));
      if (slot == 2) return cast(self, 2, "nerissa_chill_cast", 0.5, std::move(release));
      return cast(self, 3, "nerissa_glacier_cast", 0.5, std::move(release));
    case Hero::RAINA:
      if (slot == 1) return shot(self, target, 0.36, std::move(release));
      if (slot == 2) return cast(self, 2, "tide_cast", 0.42, std::move(release));
      return cast(self, 3, "aqua_cast", 0.42, std::move(release));
    case Hero::VESPER:
      if (slot == 1) return swing_lunge(self, target, 0.1, 0.17, 58.0, std::move(release));
      if (slot == 2) {
        self._play_visual_animation("special");
        self._fx("bloom_cast");
        const bool painted = self.painted();
        // Wait and travel add up to 0.4 s for the painted look and 0.3 s otherwise, so the blow
        // lands later on a painted unit.
        return self._lunge_or_release(target, painted ? 0.2 : 0.12, painted ? 0.2 : 0.18, std::move(release), 58.0);
      }
      return cast(self, 3, "requiem_cast", self.painted() ? 0.4 : 0.45, std::move(release));
    case Hero::VAREK:
      if (slot == 1) return swing_lunge(self, target, 0.2, 0.2, 62.0, std::move(release));
      if (slot == 2) {
        self._play_visual_animation("special");
        self._fx("root_split_cast");
        return self._lunge_or_release(target, 0.22, 0.22, std::move(release), 62.0);
      }
      return cast(self, 3, "heartwood_cast", 0.55, std::move(release));
    case Hero::MIRA:
      if (slot == 1) return shot(self, target, 0.336, std::move(release));
      if (slot == 2) return cast(self, 2, "ward_cast", 0.464, std::move(release));
      return cast(self, 3, "heartroot_cast", 0.464, std::move(release));
    case Hero::ELDRIN:
      if (slot == 1) return swing_lunge(self, target, 0.2, 0.2, 62.0, std::move(release));
      if (slot == 2) return cast(self, 2, "rooted_stance_cast", 0.4, std::move(release));
      return cast(self, 3, "forest_heart_cast", 0.42, std::move(release));
    case Hero::SYLVARA:
      if (slot == 1) return shot(self, target, 0.42, std::move(release));
      if (slot == 2) return cast(self, 2, "faultline_cast", 0.5, std::move(release));
      return cast(self, 3, "emerald_quake_cast", 0.5, std::move(release));
    case Hero::ORRIN:
      if (slot == 1) return swing_lunge(self, target, 0.1, 0.25, 70.0, std::move(release));
      if (slot == 2) {
        self._play_visual_animation("special");
        // The chain needs a second end to be drawn. Without a target only the effect is left out;
        // the release still comes after 0.4 s.
        if (BattleUnit::exists(target)) {
          FxArgs args;
          args.other = target;
          // The start point is given for one facing, and `mirrored` fits it to the caster's side.
          args.from = self.mirrored({36.0f, -83.0f});
          self._fx_args("orrin_chain_cast", args);
        }
        return K::timed(self, 0.4, std::move(release));
      }
      return cast(self, 3, "dimensional_collapse_cast", 0.5, std::move(release));
  }
}

// The 11 is the number of Hero values; keep the two in step when a hero is added.
std::shared_ptr<UnitKit> HeroKit::shared(Hero hero) { return KitSteps::shared_of<HeroKit, 11>(hero); }

}  // namespace torlune::battle

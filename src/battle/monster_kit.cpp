/*
 * Plays a monster's skill and works out its result in two separate steps. perform_skill starts the
 * animation, effect and sound, then hands on_hit to a lunge, a timer or a projectile;
 * execute_skill applies damage, status changes and cooldowns. Time passes between the two, so
 * execute_skill tests the target again instead of relying on what perform_skill saw. The kit's
 * only field is the monster it stands for, which lets one object serve every unit of that kind;
 * fight state stays in the units.
 */
#include "battle/monster_kit.hpp"

#include <array>

#include "battle/battle_unit.hpp"
#include "battle/kit_steps.hpp"

namespace torlune::battle {
namespace {

using K = KitSteps;
using U = BattleUnit;
using M = MonsterKit::Monster;

// Guards each use of *target in execute_skill. It is stricter than the exists test in
// perform_skill: a unit that has died but still exists can be lunged at, yet is not struck.
bool gone(const U* target) { return !U::exists_alive(target); }

// Five doubles in a row compile in any order, so keep to this one: the golem's 0.25, -6.0, 0.28,
// 0.27, 75.0 mean sound after 0.25 at -6 dB, lunge after 0.28, travel 0.27, reach 75.
void swing(U& self, BattleUnit* target, double sound_delay, double db, double wait, double travel, double reach,
           Release&& on_hit) {
  self._play_visual_animation("attack");
  self._sound_after("swing", sound_delay, db);
  self._lunge_or_release(target, wait, travel, std::move(on_hit), reach);
}

// Needs no target: the release hangs on the timer alone, so area skills and self buffs land
// without one.
void cast(U& self, int slot, std::string_view recipe, double delay, Release&& on_hit) {
  self._play_visual_animation(K::animation(slot));
  self._fx(recipe);
  K::timed(self, delay, std::move(on_hit));
}

// The target is held as a UnitRef during the delay, so the projectile gets the unit or null, not a
// stale pointer.
void shot(U& self, BattleUnit* target, double delay, Release&& on_hit) {
  self._play_visual_animation("attack");
  K::shoot(self, delay, target, std::move(on_hit));
}

// Every living hero: the damage, the impact effect, then (if alive) the slow.
void sweep(U& self, double stat, double ratio, std::string_view impact, std::string_view slow_id, double slow_pct,
           int turns, bool slow_fx) {
  for (U* hero : self._living_enemies()) {
    K::hit(self, *hero, stat, ratio);
    K::fx(*hero, impact);
    // An empty slow_id means damage only, so the 0.0 and 0 passed with it are never applied. Life
    // is read after the hit: a hero killed by it shows the impact but gets no slow.
    if (slow_id.empty() || !hero->is_alive) continue;
    hero->apply_spd_mod(slow_id, slow_pct, turns);
    if (slow_fx) K::fx(*hero, "wind_slow");
  }
}

// A single-target blow: its impact effect first, then the damage.
int strike(U& self, U& target, std::string_view impact, double stat, double ratio) {
  // Takes a reference, so callers must have ruled out a missing or dead target with gone first.
  K::fx(target, impact);
  return K::hit(self, target, stat, ratio);
}

}  // namespace

// on_hit is moved into one motion per call, so each branch must return straight after handing it
// on. A slot without its own branch plays the basic attack: slot 3 of RIFT_IMP swings, although
// execute_skill gives 0 for it.
void MonsterKit::perform_skill(BattleUnit& self, int slot, BattleUnit* target, Release&& on_hit) {
  switch (_monster) {
    case M::RIFT_IMP:
      // With nobody to lunge at, the release runs at once so the action still completes.
      if (!U::exists(target)) return on_hit();
      if (slot == 2) {
        self._play_visual_animation("special");
        self._fx("shadow_pounce_cast");
        return self._monster_lunge(target, 0.2, 0.24, std::move(on_hit), 40.0);
      }
      return swing(self, target, 0.2, -10.0, 0.12, 0.18, 40.0, std::move(on_hit));
    case M::CURSED_BUNNY:
      if (!U::exists(target)) return on_hit();
      if (slot == 2) {
        self._play_visual_animation("special");
        self._fx("frenzy_hop_cast");
        return self._monster_lunge(target, 0.3, 0.24, std::move(on_hit), 40.0);
      }
      return swing(self, target, 0.25, -10.0, 0.14, 0.22, 40.0, std::move(on_hit));
    case M::CURSED_GALE_HAWK:
      if (slot == 2) return cast(self, 2, "cursed_gust_cast", 0.38, std::move(on_hit));
      if (slot == 3) {
        self._play_visual_animation("ultimate");
        self._fx("tempest_dive_cast");
        return self._lunge_or_release(target, 0.2, 0.25, std::move(on_hit), 95.0);
      }
      self._sound_after("swing", 0.2, -8.0);
      return shot(self, target, 0.3, std::move(on_hit));
    case M::CURSED_SPORE:
      if (slot == 2) return cast(self, 2, "miasma_puff_cast", 0.36, std::move(on_hit));
      return shot(self, target, 0.28, std::move(on_hit));
    case M::RIFT_SHIELDBEARER:
      if (slot == 2) return cast(self, 2, "bulwark_cast", 0.3, std::move(on_hit));
      return swing(self, target, 0.2, -8.0, 0.1, 0.26, 55.0, std::move(on_hit));
    case M::RIFT_PHANTOM:
      if (slot == 2) return cast(self, 2, "wail_cast", 0.36, std::move(on_hit));
      return shot(self, target, 0.3, std::move(on_hit));
    case M::CURSED_STONE_GOLEM:
      if (slot == 2) return cast(self, 2, "rock_hide_cast", 0.35, std::move(on_hit));
      if (slot == 3) return cast(self, 3, "rift_quake_cast", 0.36, std::move(on_hit));
      return swing(self, target, 0.25, -6.0, 0.28, 0.27, 75.0, std::move(on_hit));
    case M::RIFT_WARDEN:
      if (slot == 2) {
        self._play_visual_animation("special");
        // Only the chain effect needs a target; the release below is timed either way.
        if (U::exists(target)) {
          const double top =
              self.visual_sprite != nullptr ? self.visual_sprite->painted_top().value_or(196.0) : 196.0;
          FxArgs chains;
          chains.other = target;
          // Scales the chain's start with the painted height. At the fallback of 196 it is about
          // 43 across and 125 above the feet, before mirroring for the unit's side.
          chains.from = self.mirrored({static_cast<float>(0.22 * top), static_cast<float>(-0.64 * top)});
          self._fx_args("rift_chains_cast", chains);
        }
        return K::timed(self, 0.4, std::move(on_hit));
      }
      if (slot == 3) return cast(self, 3, "dimensional_collapse_cast", 0.5, std::move(on_hit));
      return swing(self, target, 0.35, -4.0, 0.25, 0.28, 90.0, std::move(on_hit));
  }
}

// Returns the damage of a single-target blow. Sweeps, buffs and refused skills return 0, so 0 does
// not mean that nothing happened.
int MonsterKit::execute_skill(BattleUnit& self, int slot, BattleUnit* target) {
  const double p = self.p_atk;
  const double m = self.m_atk;
  switch (_monster) {
    case M::RIFT_IMP:
      if (gone(target)) return 0;
      if (slot == 1) return strike(self, *target, "rift_claw_impact", p, U::RIFT_IMP_CLAW_RATIO);
      // use spends the cooldown as soon as it succeeds, so it must come after the gone test: a
      // lost target then costs nothing.
      if (slot == 2 && K::use(self, 2)) return strike(self, *target, "shadow_pounce_impact", p, U::RIFT_IMP_POUNCE_RATIO);
      return 0;
    case M::CURSED_BUNNY:
      if (gone(target)) return 0;
      if (slot == 1) return strike(self, *target, "rift_claw_impact", p, U::CURSED_BUNNY_NIBBLE_RATIO);
      if (slot == 2 && K::use(self, 2)) {
        // Applied before the blow, so the bunny gains speed whether or not the target survives.
        // The damage still uses the p_atk read at the top.
        self.apply_spd_mod("frenzy_hop", U::CURSED_BUNNY_FRENZY_SPD_PCT, U::CURSED_BUNNY_FRENZY_TURNS);
        return strike(self, *target, "frenzy_hop_impact", p, U::CURSED_BUNNY_FRENZY_RATIO);
      }
      return 0;
    case M::CURSED_GALE_HAWK:
      if (slot == 1) return gone(target) ? 0 : strike(self, *target, "gust_impact", p, U::GALE_HAWK_TALON_RATIO);
      // No target test, since the sweep finds its own heroes; the cooldown is spent even if none
      // are living.
      if (slot == 2 && K::use(self, 2)) {
        sweep(self, p, U::GALE_HAWK_GUST_RATIO, "cursed_gust_impact", "cursed_gust_slow", U::GALE_HAWK_GUST_SLOW_PCT,
              U::GALE_HAWK_GUST_TURNS, true);
      }
      if (slot == 3 && !gone(target) && K::use(self, 3)) {
        return strike(self, *target, "tempest_dive_impact", p, U::GALE_HAWK_DIVE_RATIO);
      }
      return 0;
    case M::CURSED_SPORE:
      if (slot == 1) return gone(target) ? 0 : strike(self, *target, "spore_impact", m, U::CURSED_SPORE_SHOT_RATIO);
      if (slot == 2 && K::use(self, 2)) {
        sweep(self, m, U::CURSED_SPORE_MIASMA_RATIO, "miasma_impact", "miasma_slow", U::CURSED_SPORE_MIASMA_SLOW_PCT,
              U::CURSED_SPORE_MIASMA_TURNS, false);
      }
      return 0;
    case M::RIFT_SHIELDBEARER:
      if (slot == 1) return gone(target) ? 0 : strike(self, *target, "shield_bash_impact", p, U::SHIELDBEARER_BASH_RATIO);
      if (slot == 2 && K::use(self, 2)) {
        self.apply_def_mod("bulwark_stance", U::SHIELDBEARER_BULWARK_DEF_PCT, U::SHIELDBEARER_BULWARK_TURNS);
        for (U* hero : self._living_enemies()) {
          // Passes the shieldbearer along with the taunt it puts on each living hero.
          hero->apply_status(Kind::TAUNT, 1, {}, &self);
          K::fx(*hero, "bulwark_taunt");
        }
        self._fx("bulwark_guard");
      }
      return 0;
    case M::RIFT_PHANTOM:
      if (slot == 1) return gone(target) ? 0 : strike(self, *target, "wraith_impact", m, U::PHANTOM_TOUCH_RATIO);
      if (slot == 2 && K::use(self, 2)) {
        sweep(self, m, U::PHANTOM_WAIL_RATIO, "wail_impact", "phantom_wail_slow", U::PHANTOM_WAIL_SLOW_PCT,
              U::PHANTOM_WAIL_TURNS, true);
      }
      return 0;
    case M::CURSED_STONE_GOLEM:
      if (slot == 1) return gone(target) ? 0 : strike(self, *target, "stone_fist_impact", p, U::GOLEM_FIST_RATIO);
      if (slot == 2 && K::use(self, 2)) {
        self.heal(K::round(self.max_hp * U::GOLEM_HIDE_HEAL_PCT));
        self.apply_def_mod("rock_hide", U::GOLEM_HIDE_DEF_PCT, U::GOLEM_HIDE_TURNS);
        self._fx("rock_hide_guard");
      }
      if (slot == 3 && K::use(self, 3)) sweep(self, p, U::GOLEM_QUAKE_RATIO, "rift_quake_impact", {}, 0.0, 0, false);
      return 0;
    case M::RIFT_WARDEN:
      if (slot == 1) return gone(target) ? 0 : strike(self, *target, "warden_scythe_impact", m, U::WARDEN_SCYTHE_RATIO);
      if (slot == 2) {
        if (gone(target) || !K::use(self, 2)) return 0;
        const int dealt = strike(self, *target, "rift_chains_impact", m, U::WARDEN_CHAINS_RATIO);
        // Read again because the strike may just have killed the target, and the slow is only for
        // survivors.
        if (target->is_alive) {
          target->apply_spd_mod("rift_chains_slow", U::WARDEN_CHAINS_SLOW_PCT, U::WARDEN_CHAINS_TURNS);
          K::fx(*target, "wind_slow");
        }
        return dealt;
      }
      if (slot == 3 && K::use(self, 3)) {
        sweep(self, m, U::WARDEN_COLLAPSE_RATIO, "dimensional_collapse_impact", {}, 0.0, 0, false);
      }
      return 0;
  }
  // Every case above returns, so this is reached only by a value outside the enum.
  return 0;
}

// The 8 must match the number of Monster values, which run from 0 without gaps. The objects are
// built once by casting 0 to 7 and indexed by the same value, so a ninth monster without a raised
// count would read past the array.
std::shared_ptr<UnitKit> MonsterKit::shared(Monster monster) { return KitSteps::shared_of<MonsterKit, 8>(monster); }

}  // namespace torlune::battle

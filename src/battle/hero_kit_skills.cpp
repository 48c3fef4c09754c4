// The heroes' resolutions: what a skill does at its release.
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/battle_unit.hpp"
#include "battle/hero_kit.hpp"
#include "battle/kit_steps.hpp"

namespace torlune::battle {
namespace {

using K = KitSteps;
using U = BattleUnit;

// Asked before a target is dereferenced, since it may have died or left between the start of the
// skill and its release.
bool gone(const BattleUnit* target) { return !U::exists_alive(target); }

StatusData atk_up(double pct, std::string_view label, std::string_view abbr = {}) {
  // Changes both attacks by the same share, so it serves physical and magical units alike. The
  // label is only words: `pct` alone decides the change, which lets Aiden's "ATK DOWN" use this
  // helper too.
  StatusData data = StatusData::stat_change({Stat::p_atk, Stat::m_atk}, pct).with_label(label);
  if (!abbr.empty()) data.with_abbr(abbr);
  return data;
}

// --- Aiden --------------------------------------------------------------------------------------

int aiden(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    // The dash may already have started the animation; starting it again here would play it from
    // the beginning in mid-swing.
    if (!self._melee_animation_started) self._play_visual_animation("attack");
    self._sound("swing", -10.0);
    K::fx(*target, "radiant_slash", !self.is_player_team);
    return K::hit(self, *target, self.p_atk, U::SKILL_1_RATIO);
  }
  if (slot == 2) {
    if (!K::use(self, 2)) return 0;
    self._play_visual_animation("special");
    self._apply_aegis_guard();
    self._fx("aegis_cast");
    FxArgs barrier;
    barrier.delay = 0.2;
    self._fx_args("aegis_barrier", barrier);
    U* ward = self.get_aegis_target();
    // The ward may be null or Aiden himself; then there is no link and no second barrier.
    // Otherwise the same arguments are reused with a later delay, so the ward's barrier follows
    // his own by 0.4 s.
    if (ward != nullptr && ward != &self) {
      self._fx("aegis_link", ward);
      barrier.delay = 0.6;
      ward->_fx_args("aegis_barrier", barrier);
    }
    return 0;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  if (!self._aiden_ultimate_animation_started) self._play_visual_animation("ultimate");
  // Cleared once read, so that the next ultimate decides afresh whether its animation still has to
  // be started.
  self._aiden_ultimate_animation_started = false;
  UnitList survivors;
  for (U* victim : self._front_or_all()) {
    // The blow scales with physical defense, not attack, so defense buffs raise it.
    K::hit(self, *victim, self.p_def, U::SKILL_3_RATIO);
    K::fx(*victim, "vow_impact");
    // Collected after the hit, so that a foe it killed does not use up one of the taunt tries.
    if (victim->is_alive) survivors.push_back(victim);
  }
  self.shuffle(survivors);
  // Taking the first entries of a shuffled list picks random foes without repeats: with five
  // survivors and a limit of two, two different foes are tried. The smaller count keeps the index
  // inside the list when fewer are left.
  const std::size_t taunts = std::min<std::size_t>(survivors.size(), U::AIDEN_TAUNT_TARGETS);
  for (std::size_t i = 0; i < taunts; ++i) {
    U* foe = survivors[i];
    // The attack change has no roll of its own: it follows only a taunt that landed, and is set to
    // last 2 turns against the taunt's 1.
    if (foe->try_apply_debuff(Kind::TAUNT, 1, U::AIDEN_TAUNT_CHANCE, &self)) {
      foe->apply_status(Kind::STAT_MOD, 2, atk_up(U::AIDEN_TAUNT_ATK_PCT, "ATK DOWN"), &self, "vow_taunt_atk");
    }
  }
  // The cleanse does not depend on the blows or the taunts; it takes one debuff from each living
  // ally.
  for (U* ally : self._living_allies()) {
    ally->cleanse_one_debuff();
    K::fx(*ally, "vow_cleanse");
  }
  return 0;
}

// --- Lumi ---------------------------------------------------------------------------------------

int lumi(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "gust_impact");
    return K::hit(self, *target, self.m_atk, U::LUMI_GUST_RATIO);
  }
  if (slot == 2) {
    if (!K::use(self, 2)) return 0;
    for (U* foe : self._front_or_all()) {
      K::hit(self, *foe, self.m_atk, U::LUMI_GALE_RATIO);
      K::fx(*foe, "gale_impact");
      // The order matters: a foe killed by the hit is ruled out before any roll is made for it.
      // The roll stands apart because apply_spd_mod takes no chance.
      if (foe->is_alive && self.roll_debuff(*foe, U::LUMI_GALE_SLOW_CHANCE)) {
        foe->apply_spd_mod("gale_slow", U::LUMI_GALE_SLOW_PCT, U::LUMI_EFFECT_TURNS);
        K::fx(*foe, "wind_slow");
      }
    }
    return 0;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  const bool painted = self.painted();
  for (U* foe : self._living_enemies()) {
    K::hit(self, *foe, self.m_atk, U::LUMI_TEMPEST_RATIO);
    K::fx(*foe, painted ? "tempest_impact_painted" : "tempest_impact");
  }
  // Haste is given after the damage, whatever the blows did, to the allies living at that point.
  for (U* ally : self._living_allies()) {
    ally->apply_spd_mod("tempest_haste", U::LUMI_TEMPEST_HASTE_PCT, U::LUMI_EFFECT_TURNS);
    K::fx(*ally, "wind_haste");
  }
  return 0;
}

// --- Stella -------------------------------------------------------------------------------------

struct Starfall {
  // The foes this one cast has stunned, kept across its volleys so that each is stunned by it at
  // most once.
  std::vector<UnitRef> stunned;
  bool has(const U* unit) const {
    return std::any_of(stunned.begin(), stunned.end(), [unit](const UnitRef& r) { return r.get() == unit; });
  }
};

void starfall_volley(U& self, const std::shared_ptr<Starfall>& cast, double chance, bool last) {
  // Volleys run from timers, so the caster may have left the field since the cast.
  if (!U::exists(&self)) return;
  // The living foes are asked for again in each volley, so those killed by an earlier one are left
  // out.
  for (U* foe : self._living_enemies()) {
    K::hit(self, *foe, self.m_atk, U::STELLA_STARFALL_RATIO);
    // The damage always lands; only the stun is skipped. The cast's own record is checked besides
    // the status, because a stun from an earlier volley may have ended by now and must not be
    // renewed.
    if (!foe->is_alive || cast->has(foe) || foe->statuses().has(Kind::STUN)) continue;
    // A foe is recorded only when the roll succeeds and the status is accepted, so a refused stun
    // leaves it open to the next volley.
    if (self.roll_debuff(*foe, chance) &&
        foe->apply_status(Kind::STUN, U::STELLA_STARFALL_STUN_TURNS, {}, &self)) {
      cast->stunned.emplace_back(foe);
    }
  }
  if (!last) return;
  for (U* foe : self._living_enemies()) {
    // The resist word waits for the last volley: shown after each failed roll, it could appear for
    // a foe that is stunned a moment later. A foe stunned by anything else gets no word either.
    if (!cast->has(foe) && !foe->statuses().has(Kind::STUN)) foe->popup_resist();
  }
}

int stella(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "starry_impact");
    return K::hit(self, *target, self.m_atk, U::STELLA_BOLT_RATIO);
  }
  if (slot == 2) {
    if (!K::use(self, 2) || gone(target)) return 0;
    K::fx(*target, "constellation_impact");
    // Only this hit is returned; damage to the linked foes is left out of the result.
    const int dealt = K::hit(self, *target, self.m_atk, U::STELLA_BREAK_RATIO);
    UnitList others;
    for (U* foe : self._living_enemies()) {
      // The main target is kept out, or a link could strike it a second time.
      if (foe != target) others.push_back(foe);
    }
    self.shuffle(others);
    // With one other foe left there is one link, and with none the loop does not run.
    const std::size_t links = std::min<std::size_t>(others.size(), U::STELLA_BREAK_LINKS);
    for (std::size_t i = 0; i < links; ++i) {
      target->_fx("constellation_link", others[i]);
      K::hit(self, *others[i], self.m_atk, U::STELLA_BREAK_LINK_RATIO);
    }
    return dealt;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  FxArgs field;
  // The drawn field gets the same count and interval as the timers below, so picture and damage
  // stay together.
  field.count = U::STELLA_STARFALL_HITS;
  field.interval = U::STELLA_STARFALL_INTERVAL;
  self._fx_args("starfall_field", field);
  // Shared by the callbacks of all volleys: this function returns before they run, and the last
  // one to go frees the record.
  auto cast = std::make_shared<Starfall>();
  // Fixed at the cast, so a change of skill_up_scale between volleys does not alter the later
  // rolls.
  const double chance = U::STELLA_STARFALL_STUN_CHANCE * self.skill_up_scale;
  for (int i = 0; i < U::STELLA_STARFALL_HITS; ++i) {
    const bool last = i == U::STELLA_STARFALL_HITS - 1;
    // Timers are all set now, each measured from the cast: with a delay of 0.5 and an interval of
    // 0.3 the third volley falls at 1.1 s.
    self._after(U::STELLA_STARFALL_IMPACT_DELAY + U::STELLA_STARFALL_INTERVAL * i,
                [&self, cast, chance, last] { starfall_volley(self, cast, chance, last); });
  }
  // Nothing has been dealt yet, so there is no damage to report.
  return 0;
}

// --- Nerissa ------------------------------------------------------------------------------------

int nerissa(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "nerissa_needle_impact");
    const int dealt = K::hit(self, *target, self.m_atk, U::NERISSA_NEEDLE_RATIO);
    // The scale multiplies the chance: 0.3 at a scale of 1.1 is rolled as 0.33.
    if (target->is_alive && self.roll_debuff(*target, U::NERISSA_NEEDLE_SLOW_CHANCE * self.skill_up_scale)) {
      target->apply_spd_mod("frost_needle_slow", U::NERISSA_NEEDLE_SLOW_PCT, U::NERISSA_EFFECT_TURNS);
    }
    return dealt;
  }
  if (slot == 2) {
    if (!K::use(self, 2) || gone(target)) return 0;
    K::fx(*target, "nerissa_chill_impact");
    const int dealt = K::hit(self, *target, self.m_atk, U::NERISSA_CHILL_RATIO);
    if (target->is_alive) {
      // The roll and the status go through one call here, unlike the slow of slot 1.
      target->try_apply_debuff(Kind::FREEZE, U::NERISSA_FREEZE_TURNS, U::NERISSA_CHILL_FREEZE_CHANCE, &self);
    }
    return dealt;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  int k = 0;
  for (U* foe : self._living_enemies()) {
    FxArgs impact;
    // Only the effects are staggered, at 0, 0.08, 0.16 s and so on down the line of foes; the
    // damage below is dealt to all of them at once.
    impact.delay = 0.08 * k++;
    foe->_fx_args("nerissa_glacier_impact", impact);
    K::hit(self, *foe, self.m_atk, U::NERISSA_GLACIER_RATIO);
    if (foe->is_alive) {
      foe->try_apply_debuff(Kind::FREEZE, U::NERISSA_FREEZE_TURNS, U::NERISSA_GLACIER_FREEZE_CHANCE, &self);
    }
  }
  return 0;
}

// --- Raina --------------------------------------------------------------------------------------

int raina(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "bubble_impact");
    const int dealt = K::hit(self, *target, self.m_atk, U::RAINA_SPLASH_RATIO);
    // The heal comes after the hit and does not depend on the damage dealt. The pointer is null
    // when no ally qualifies, and the heal is then skipped.
    if (U* ally = self._get_lowest_hp_ally()) {
      // Healing grows with the caster's magic attack, not the ally's health: 200 at a ratio of
      // 0.25 and a scale of 1.1 restores 55.
      ally->heal(K::round(self.m_atk * U::RAINA_SPLASH_HEAL_RATIO * self.skill_up_scale));
      K::fx(*ally, "splash_heal");
    }
    return dealt;
  }
  if (slot == 2) {
    // The skill is used before an ally is looked for, so finding none does not give it back.
    if (!K::use(self, 2)) return 0;
    if (U* ally = self._get_lowest_hp_ally()) {
      ally->heal(K::round(self.m_atk * U::RAINA_TIDE_HEAL_RATIO * self.skill_up_scale));
      ally->cleanse_one_debuff();
      K::fx(*ally, "tide_heal");
    }
    return 0;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  for (U* ally : self._living_allies()) {
    ally->heal(K::round(self.m_atk * U::RAINA_AQUA_HEAL_RATIO * self.skill_up_scale));
    StatusData regen;
    // Regeneration is stored as a share, while the heal above is a flat amount; the skill scale
    // raises both.
    regen.pct = U::RAINA_REGEN_PCT * self.skill_up_scale;
    ally->apply_status(Kind::REGEN, U::RAINA_REGEN_TURNS, regen, &self);
    K::fx(*ally, "aqua_heal");
  }
  return 0;
}

// --- Vesper -------------------------------------------------------------------------------------

void vesper_bleed(U& self, U& foe, double chance) {
  // All three skills come through here after their hit, so the check for a foe that has just died
  // stands in one place. The mark is drawn only when the bleed lands.
  if (foe.is_alive && foe.try_apply_debuff(Kind::BLEED, U::VESPER_BLEED_TURNS, chance, &self)) {
    K::fx(foe, "bleed_mark");
  }
}

int vesper(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "thorn_impact");
    const int dealt = K::hit(self, *target, self.p_atk, U::VESPER_THORN_RATIO);
    vesper_bleed(self, *target, U::VESPER_THORN_BLEED_CHANCE);
    return dealt;
  }
  if (slot == 2) {
    // Asking first and spending afterwards keeps the skill ready when the target is gone.
    if (!self.can_use_skill(2) || gone(target)) return 0;
    K::spend(self, 2);
    // Must be read before the hit and the first try below; later, a bleed from this very skill
    // would count as an old one.
    const bool was_bleeding = target->statuses().has(Kind::BLEED);
    K::fx(*target, "bloom_impact");
    const int dealt = K::hit(self, *target, self.p_atk, U::VESPER_BLOOM_RATIO);
    vesper_bleed(self, *target, U::VESPER_BLOOM_BLEED_CHANCE);
    // A second, separate roll, made even when the first has landed. At a chance of 0.6 each, at
    // least one lands 84 times in 100.
    if (was_bleeding) vesper_bleed(self, *target, U::VESPER_BLOOM_BLEED_CHANCE);
    return dealt;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  for (U* foe : self._living_enemies()) {
    // Worked out for each foe before its own hit and bleed, so only earlier bleeding earns the
    // bonus: 1.2 with a bonus of 0.3 strikes at 1.5.
    const double ratio =
        U::VESPER_REQUIEM_RATIO + (foe->statuses().has(Kind::BLEED) ? U::VESPER_REQUIEM_BLEED_BONUS : 0.0);
    K::fx(*foe, "requiem_impact");
    K::hit(self, *foe, self.p_atk, ratio);
    vesper_bleed(self, *foe, U::VESPER_REQUIEM_BLEED_CHANCE);
  }
  return 0;
}

// --- Varek --------------------------------------------------------------------------------------

int varek(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "timber_impact");
    return K::hit(self, *target, self.p_atk, U::VAREK_SWING_RATIO);
  }
  if (slot == 2) {
    if (!self.can_use_skill(2) || gone(target)) return 0;
    K::spend(self, 2);
    // Health is read before the blow, so the blow cannot bring its target under the line for
    // itself. The comparison is strict: at a threshold of 0.5 and 1000 maximum health, 499 counts
    // as weak and 500 does not.
    const bool weak = target->current_hp < target->max_hp * U::VAREK_SPLIT_FINISH_HP;
    K::fx(*target, "root_split_impact", weak);
    return K::hit(self, *target, self.p_atk, weak ? U::VAREK_SPLIT_FINISH_RATIO : U::VAREK_SPLIT_RATIO);
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  for (U* foe : self._living_enemies()) {
    K::fx(*foe, "heartwood_impact");
    K::hit(self, *foe, self.p_atk, U::VAREK_FURY_RATIO);
  }
  // The attack buff comes after the blows, so it strengthens Varek's later attacks and not this
  // one.
  if (self.apply_status(Kind::STAT_MOD, U::VAREK_FURY_TURNS, atk_up(U::VAREK_FURY_ATK_PCT, "ATK UP", "ATK+"), &self,
                        "heartwood_fury")) {
    self._fx("heartwood_buff");
  }
  return 0;
}

// --- Mira ---------------------------------------------------------------------------------------

void mira_shield(U& self, U* ally, double base, int turns, bool ward) {
  // Covers the null that _get_lowest_hp_ally may return as well as an ally who is no longer alive.
  if (gone(ally)) return;
  // The receiver's own bonus is added here: a base of 100 with a bonus of 0.2 gives a shield of
  // 120.
  const int amount = K::round(base * (1.0 + ally->shield_received_bonus));
  // A shield that rounds to nothing is not applied, so no empty status appears.
  if (amount <= 0) return;
  StatusData shield;
  shield.amount = amount;
  shield.label = "SHIELD";
  // Both skills use the same status id, so the shields of Seed Shot and Bark Ward are one status
  // to the unit, not two kinds.
  if (!ally->apply_status(Kind::SHIELD, turns, shield, &self, "bark_ward")) return;
  // The large effect belongs to the skill that shields everyone; the small shield of slot 1 gets
  // only a sound.
  if (ward) {
    K::fx(*ally, "bark_ward");
  } else {
    ally->_sound_after("aegis_cast", 0.05, -12.0);
  }
}

int mira(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "seed_impact");
    const int dealt = K::hit(self, *target, self.m_atk, U::MIRA_SEED_RATIO);
    // The ally is chosen after the hit, and the shield is given whatever the damage was.
    mira_shield(self, self._get_lowest_hp_ally(), self.m_atk * U::MIRA_SEED_SHIELD_RATIO * self.skill_up_scale,
                U::MIRA_SEED_SHIELD_TURNS, false);
    return dealt;
  }
  if (slot == 2) {
    if (!K::use(self, 2)) return 0;
    for (U* ally : self._living_allies()) {
      mira_shield(self, ally, self.m_atk * U::MIRA_WARD_RATIO * self.skill_up_scale, U::MIRA_WARD_TURNS, true);
    }
    return 0;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  for (U* foe : self._living_enemies()) {
    K::fx(*foe, "heartroot_impact");
    K::hit(self, *foe, self.m_atk, U::MIRA_BLOOM_RATIO);
  }
  for (U* ally : self._living_allies()) {
    // Both results are stored before they are combined. Written straight into the `||` below, the
    // attack buff would be skipped whenever the defense buff had landed.
    const bool def = ally->apply_def_mod("heartroot_def", U::MIRA_BLOOM_DEF_PCT, U::MIRA_BLOOM_TURNS);
    const bool atk = ally->apply_status(Kind::STAT_MOD, U::MIRA_BLOOM_TURNS,
                                        atk_up(U::MIRA_BLOOM_ATK_PCT, "ATK UP", "ATK+"), &self, "heartroot_atk");
    // One effect serves both buffs, and it plays if either was accepted.
    if (def || atk) K::fx(*ally, "heartroot_buff");
  }
  return 0;
}

// --- Eldrin -------------------------------------------------------------------------------------

int eldrin(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "bark_bash_impact");
    return K::hit(self, *target, self.p_atk, U::ELDRIN_BASH_RATIO);
  }
  if (slot == 2) {
    if (!K::use(self, 2)) return 0;
    // Each living foe is tried separately, and only those really taunted show the effect.
    for (U* foe : self._living_enemies()) {
      if (foe->try_apply_debuff(Kind::TAUNT, 1, U::ELDRIN_STANCE_TAUNT_CHANCE, &self)) {
        K::fx(*foe, "rooted_stance_taunt");
      }
    }
    // The defense rise needs no taunt to land; it comes even if every foe resisted.
    self.apply_def_mod("rooted_stance", U::ELDRIN_STANCE_DEF_PCT, U::ELDRIN_STANCE_TURNS);
    return 0;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  for (U* foe : self._living_enemies()) {
    K::fx(*foe, "forest_heart_impact");
    K::hit(self, *foe, self.p_atk, U::ELDRIN_FOREST_RATIO);
    // A foe killed by the hit is not rolled for.
    if (foe->is_alive && self.roll_debuff(*foe, U::ELDRIN_FOREST_SLOW_CHANCE)) {
      foe->apply_spd_mod("forest_slow", U::ELDRIN_FOREST_SLOW_PCT, U::ELDRIN_FOREST_TURNS);
    }
  }
  for (U* ally : self._living_allies()) {
    StatusData guard;
    guard.pct = U::ELDRIN_FOREST_GUARD_PCT;
    guard.label = "GUARD";
    guard.abbr = "GRD";
    // A refused guard shows no effect, so what is seen matches what the ally has.
    if (ally->apply_status(Kind::DAMAGE_REDUCTION, U::ELDRIN_FOREST_TURNS, guard, &self, "forest_guard")) {
      K::fx(*ally, "forest_guard");
    }
  }
  return 0;
}

// --- Sylvara ------------------------------------------------------------------------------------

void sylvara_mark(U& self, U& foe, double chance, bool def, std::string_view id, double pct, int turns) {
  // Makes one roll for either kind of mark; `def` chooses defense over speed. Callers may pass a
  // foe their hit has just killed, as it is sorted out here.
  if (!foe.is_alive || !self.roll_debuff(foe, chance)) return;
  const bool landed = def ? foe.apply_def_mod(id, pct, turns) : foe.apply_spd_mod(id, pct, turns);
  if (landed) K::fx(foe, "crystal_mark");
}

int sylvara(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "emerald_arrow_impact");
    const int dealt = K::hit(self, *target, self.p_atk, U::SYLVARA_ARROW_RATIO);
    // The mark comes after the arrow, so this hit still meets the old defense and later ones meet
    // the changed one.
    sylvara_mark(self, *target, U::SYLVARA_MARK_CHANCE, true, "crystal_mark", U::SYLVARA_MARK_DEF_PCT,
                 U::SYLVARA_MARK_TURNS);
    return dealt;
  }
  if (slot == 2) {
    if (!self.can_use_skill(2) || gone(target)) return 0;
    // Spent only once the target is known to be there.
    K::spend(self, 2);
    K::fx(*target, "faultline_impact");
    const int dealt = K::hit(self, *target, self.p_atk, U::SYLVARA_SNARE_RATIO);
    sylvara_mark(self, *target, U::SYLVARA_SNARE_SLOW_CHANCE, false, "faultline_snare", U::SYLVARA_SNARE_SLOW_PCT,
                 U::SYLVARA_SNARE_TURNS);
    return dealt;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  for (U* foe : self._living_enemies()) {
    K::fx(*foe, "emerald_quake_impact");
    K::hit(self, *foe, self.p_atk, U::SYLVARA_QUAKE_RATIO);
    // Uses a status id of its own, apart from the arrow's "crystal_mark", though both change
    // defense.
    sylvara_mark(self, *foe, U::SYLVARA_QUAKE_DEF_CHANCE, true, "emerald_quake", U::SYLVARA_QUAKE_DEF_PCT,
                 U::SYLVARA_QUAKE_TURNS);
  }
  return 0;
}

// --- Orrin --------------------------------------------------------------------------------------

int orrin(U& self, int slot, U* target) {
  if (slot == 1) {
    if (gone(target)) return 0;
    K::fx(*target, "orrin_sweep_impact", !self.is_player_team);
    // Orrin fights at close range, but all his hits scale with magic attack.
    return K::hit(self, *target, self.m_atk, U::ORRIN_SWEEP_RATIO);
  }
  if (slot == 2) {
    if (!self.can_use_skill(2) || gone(target)) return 0;
    K::spend(self, 2);
    K::fx(*target, "orrin_chain_impact");
    const int dealt = K::hit(self, *target, self.m_atk, U::ORRIN_CHAIN_RATIO);
    // The damage is returned whether or not the stun lands.
    if (target->is_alive) target->try_apply_debuff(Kind::STUN, U::ORRIN_STUN_TURNS, U::ORRIN_STUN_CHANCE, &self);
    return dealt;
  }
  if (slot != 3 || !K::use(self, 3)) return 0;
  for (U* foe : self._living_enemies()) {
    K::fx(*foe, "orrin_seal_impact");
    K::hit(self, *foe, self.m_atk, U::ORRIN_SEAL_RATIO);
    // Silence is tried on each survivor separately, after its own hit.
    if (foe->is_alive) {
      foe->try_apply_debuff(Kind::SILENCE, U::ORRIN_SILENCE_TURNS, U::ORRIN_SILENCE_CHANCE, &self);
    }
  }
  return 0;
}

}  // namespace

int HeroKit::execute_skill(BattleUnit& self, int slot, BattleUnit* target) {
  // The slot is not corrected here as it is in perform_skill: anything outside 1 to 3 falls
  // through the hero's function, does nothing and returns 0.
  switch (_hero) {
    case Hero::AIDEN: return aiden(self, slot, target);
    case Hero::LUMI: return lumi(self, slot, target);
    case Hero::STELLA: return stella(self, slot, target);
    case Hero::NERISSA: return nerissa(self, slot, target);
    case Hero::VAREK: return varek(self, slot, target);
    case Hero::MIRA: return mira(self, slot, target);
    case Hero::ELDRIN: return eldrin(self, slot, target);
    case Hero::RAINA: return raina(self, slot, target);
    case Hero::VESPER: return vesper(self, slot, target);
    case Hero::ORRIN: return orrin(self, slot, target);
    case Hero::SYLVARA: return sylvara(self, slot, target);
  }
  return 0;
}

}  // namespace torlune::battle

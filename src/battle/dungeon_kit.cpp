/*
 * Plays and resolves the skills of dungeon monsters from data rows instead of code per monster. An
 * action has two halves: _perform shows the movement or cast and hands on the release callback,
 * and _execute applies damage, debuffs, stat changes, heals and taunt and returns the damage
 * total. Both take the same row and slot, and the slot also picks the animation and the id of a
 * stat change. One kit object serves all monsters of an id, so nothing about a single fight may be
 * kept in it.
 */
#include "battle/dungeon_kit.hpp"

#include <map>
#include <string>

#include "battle/battle_unit.hpp"
#include "battle/kit_steps.hpp"

namespace torlune::battle {
namespace {

using K = KitSteps;
using U = BattleUnit;

Kind status_kind(data::DebuffKind kind) {
  switch (kind) {
    case data::DebuffKind::BURN: return Kind::BURN;
    case data::DebuffKind::BLEED: return Kind::BLEED;
    case data::DebuffKind::POISON: return Kind::POISON;
    case data::DebuffKind::STUN: return Kind::STUN;
    case data::DebuffKind::SLEEP: return Kind::SLEEP;
    case data::DebuffKind::FEAR: return Kind::FEAR;
    case data::DebuffKind::SILENCE: return Kind::SILENCE;
  }
  return Kind::STUN;
}

// The effect plays on one unit but takes element and id from the acting monster, so a hit on a
// hero still shows the monster's look.
void monster_fx(U& on, std::string_view recipe, U& monster, int slot, bool area = false) {
  FxArgs args;
  args.element = DungeonKit::element_word(monster.hero_data.element);
  args.slot = slot;
  args.monster_id = monster.hero_data.hero_id;
  args.flag = area;
  on._fx_args(recipe, args);
}

}  // namespace

std::string_view DungeonKit::element_word(data::ElementType element) {
  switch (element) {
    case data::ElementType::FIRE: return "fire";
    case data::ElementType::EARTH: return "earth";
    case data::ElementType::WIND: return "wind";
    case data::ElementType::WATER: return "water";
    case data::ElementType::LIGHT: return "light";
    case data::ElementType::DARK: return "dark";
    default: return "";
  }
}

DungeonKit::DungeonKit(std::string_view monster_id) {
  for (int slot = 1; slot <= 3; ++slot) _rows[static_cast<size_t>(slot - 1)] = data::DungeonKits::skill(monster_id, slot);
}

// Index 3 is not filled by the constructor and answers for any slot outside 1 to 3, so callers get
// a valid reference either way.
const data::MonsterKit& DungeonKit::row(int slot) const {
  return slot >= 1 && slot <= 3 ? _rows[static_cast<size_t>(slot - 1)] : _rows[3];
}

void DungeonKit::perform_dungeon_action(BattleUnit& self, int slot, BattleUnit* target,
                                        Release&& on_release) {
  _perform(self, data::DungeonKits::skill(self.hero_data.hero_id, slot), slot, target, std::move(on_release));
}

int DungeonKit::_execute_dungeon_skill(BattleUnit& self, int slot, BattleUnit* target) {
  return _execute(self, data::DungeonKits::skill(self.hero_data.hero_id, slot), slot, target);
}

void DungeonKit::_perform(BattleUnit& self, const data::MonsterKit& row, int slot, BattleUnit* target,
                          Release&& on_release) {
  self._play_visual_animation(slot == 1 ? "attack" : slot == 2 ? "special" : "ultimate");
  if (slot >= 2) {
    monster_fx(self, "dungeon_cast", self, slot);
  } else {
    self._sound_after("swing", 0.15, -10.0);
  }
  // Without a target there is nothing to run or shoot at, so the release happens at once and the
  // action can go on. A cast needs no target and keeps its normal timing.
  if (!U::exists(target) && row.mode != "cast") {
    on_release();
    return;
  }
  if (row.mode == "lunge") {
    self._monster_lunge(target, row.wait, row.travel_time(), std::move(on_release), row.reach_px());
  } else if (row.mode == "projectile") {
    K::shoot(self, row.wait, target, std::move(on_release));
  } else {
    K::timed(self, row.wait, std::move(on_release));
  }
}

int DungeonKit::_execute(BattleUnit& self, const data::MonsterKit& row, int slot, BattleUnit* target) {
  // Tested before K::use, so an empty row never reaches the use check of slots 2 and 3.
  if (row.empty()) return 0;
  if ((slot == 2 || slot == 3) && !K::use(self, slot)) return 0;
  // Read once, so every victim is hit with the same power even if statuses change between the
  // hits.
  const double power = self.power();
  UnitList victims;
  if (row.hits_all()) {
    // With no living target the list stays empty and the total is 0, but the monster's own stat
    // change, heals and taunt below still run.
    victims = self._living_enemies();
  } else if (U::exists_alive(target)) {
    victims.push_back(target);
  }
  // Goes by the number of victims, not by the row: a skill that hits all counts as single when one
  // enemy is left.
  const bool area = victims.size() > 1;
  const bool mod_on_enemy = row.mod && row.mod->on != "self";
  int total = 0;
  for (U* victim : victims) {
    monster_fx(*victim, "dungeon_hit", self, slot, area);
    total += K::hit(self, *victim, power, row.ratio);
    // A victim killed by the hit gets neither the debuff nor the stat change.
    if (!victim->is_alive) continue;
    if (row.debuff) {
      victim->try_apply_debuff(status_kind(row.debuff->kind), row.debuff->turns, row.debuff->chance, &self);
    }
    if (mod_on_enemy && _dungeon_apply_mod(self, *victim, *row.mod, slot)) monster_fx(*victim, "dungeon_stat_mod", self, slot);
  }
  // A change on the monster itself is applied once, after the loop, however many victims there
  // were.
  if (row.mod && !mod_on_enemy && _dungeon_apply_mod(self, self, *row.mod, slot)) {
    monster_fx(self, "dungeon_stat_mod", self, slot);
  }
  // The ally's heal scales with the caster's m_atk, the self heal below with its max_hp: 300 m_atk
  // at 0.5 heals 150, before what heal() makes of it.
  if (row.heal) {
    if (U* ally = self._get_lowest_hp_ally()) {
      ally->heal(K::round(self.m_atk * *row.heal));
      K::fx(*ally, "splash_heal");
    }
  }
  if (row.self_heal && self.is_alive) {
    self.heal(K::round(self.max_hp * *row.self_heal));
    K::fx(self, "splash_heal");
  }
  if (row.taunt && self.is_alive) {
    // The list is fetched again, after the hits, instead of reusing victims, so a single-target
    // skill can still taunt the whole other side.
    for (U* hero : self._living_enemies()) {
      hero->try_apply_debuff(Kind::TAUNT, row.taunt->turns, row.taunt->chance, &self);
    }
  }
  return total;
}

// The row holds percent and the unit takes a fraction: 30 becomes 0.3. The id is built from
// monster id and slot, so two monsters of one kind share it while different slots do not. An
// unknown stat returns false, and the caller then shows no effect.
bool DungeonKit::_dungeon_apply_mod(BattleUnit& self, BattleUnit& unit, const data::KitMod& mod, int slot) {
  const double pct = mod.pct / 100.0;
  const std::string id = "dungeon_" + self.hero_data.hero_id + "_" + std::to_string(slot);
  if (mod.stat == "spd") return unit.apply_spd_mod(id, pct, mod.turns);
  if (mod.stat == "def") return unit.apply_def_mod(id, pct, mod.turns);
  if (mod.stat == "atk") {
    return unit.apply_status(Kind::STAT_MOD, mod.turns, StatusData::stat_change({Stat::p_atk, Stat::m_atk}, pct),
                             &self, id);
  }
  return false;
}

std::shared_ptr<UnitKit> DungeonKit::shared(std::string_view monster_id) {
  // The transparent comparison lets find take the string_view directly; a string is built only
  // when a kit is first created.
  static std::map<std::string, std::shared_ptr<UnitKit>, std::less<>> kits;
  auto it = kits.find(monster_id);
  if (it == kits.end()) it = kits.emplace(std::string(monster_id), std::make_shared<DungeonKit>(monster_id)).first;
  return it->second;
}

}  // namespace torlune::battle

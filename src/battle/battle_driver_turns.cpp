// Turn dispatch: counting turns and rounds, the world-boss and arena time limits, the player's
// choice, automatic play, the enemy's choice, taunts and the action time of every unit.
#include <cmath>
#include <iterator>

#include "battle/battle_driver.hpp"
#include "battle/turn_manager.hpp"
#include "data/arena_rules.hpp"
#include "data/dungeon_kits.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::battle {
namespace {

// Seconds from the start of an action until its turn is closed, one value per skill slot.
struct ActionTimeRow {
  KnownUnit unit;
  double slot_1, slot_2, slot_3;
};

// Indexed by the KnownUnit value minus one. A new unit needs its row at the matching place. A time
// that is too short closes the turn before the skill's motion has landed its hit.
constexpr ActionTimeRow ACTION_TIMES[] = {
    {KnownUnit::aiden, 1.05, 0.95, 0.88},
    {KnownUnit::lumi, 1.05, 0.95, 0.95},
    {KnownUnit::stella, 1.05, 1.0, 2.1},
    {KnownUnit::nerissa, 1.05, 1.0, 1.1},
    {KnownUnit::varek, 1.0, 1.05, 1.3},
    {KnownUnit::eldrin, 1.1, 1.2, 1.3},
    {KnownUnit::mira, 1.1, 1.2, 1.3},
    {KnownUnit::vesper, 1.0, 1.05, 1.2},
    {KnownUnit::sylvara, 1.05, 1.1, 1.2},
    {KnownUnit::orrin, 1.15, 1.1, 1.25},
    {KnownUnit::raina, 1.05, 0.95, 0.95},
    {KnownUnit::rift_imp, 0.85, 0.95, 0.95},
    {KnownUnit::cursed_bunny, 0.9, 1.0, 1.0},
    {KnownUnit::cursed_gale_hawk, 1.05, 0.95, 1.0},
    {KnownUnit::cursed_spore, 1.1, 0.95, 0.95},
    {KnownUnit::rift_shieldbearer, 1.1, 1.0, 1.0},
    {KnownUnit::rift_phantom, 1.05, 1.0, 1.0},
    {KnownUnit::cursed_stone_golem, 1.15, 1.0, 1.1},
    {KnownUnit::rift_warden, 1.15, 1.0, 1.1},
};
// Replaces the 0.88 of Aiden's third slot while his visual is drawn in 2D.
constexpr double AIDEN_PAINTED_ULT_TIME = 1.3;

// The rows follow the order of KnownUnit, so a unit's row is found by its value.
constexpr bool rows_follow_known_units() {
  // Values start at 1 for the first row: aiden is 1 at index 0, raina is 11 at index 10.
  for (size_t i = 0; i < std::size(ACTION_TIMES); ++i) {
    if (static_cast<size_t>(ACTION_TIMES[i].unit) != i + 1) return false;
  }
  return true;
}
// Stops the build when a row is missing or out of order. The count is compared with rift_warden as
// the last unit, so a unit added behind it has to be named here instead.
static_assert(rows_follow_known_units() && std::size(ACTION_TIMES) == static_cast<size_t>(KnownUnit::rift_warden));

// Any slot other than 2 or 3 gets the time of slot 1.
double row_time(const ActionTimeRow& row, int skill_slot) {
  return skill_slot == 3 ? row.slot_3 : skill_slot == 2 ? row.slot_2 : row.slot_1;
}

bool painted(const BattleUnit& unit) { return unit.visual_sprite != nullptr && unit.visual_sprite->uses_2d(); }

}  // namespace

// The most specific source wins: Aiden's painted ultimate, then the unit's table row, then its
// dungeon kit, then the default.
double BattleDriver::action_time(const BattleUnit& unit, int skill_slot) {
  const KnownUnit known = unit.known();
  if (known == KnownUnit::aiden && skill_slot == 3 && painted(unit)) return AIDEN_PAINTED_ULT_TIME;
  if (known != KnownUnit::other) {
    return row_time(ACTION_TIMES[static_cast<size_t>(known) - 1], skill_slot);
  }
  const std::string& id = unit.hero_data.hero_id;
  if (data::DungeonKits::has_kit(id)) return data::DungeonKits::total_time(id, skill_slot);
  return DEFAULT_ACTION_TIME;
}

// Same answer as action_time, but a unit without a table row is first looked up among the noted
// times. Slots outside 1 to 3 and units that were not noted fall through to action_time.
double BattleDriver::_noted_action_time(const BattleUnit& unit, int skill_slot) const {
  // Aiden's painted ultimate depends on the visual shown now, so it is asked each time.
  const KnownUnit known = unit.known();
  const bool asked_now = skill_slot == 3 && unit.visual_sprite != nullptr && known == KnownUnit::aiden;
  if (skill_slot >= 1 && skill_slot <= 3 && !asked_now) {
    // A unit with rules of its own has its row; the others' times were noted at registration.
    if (known != KnownUnit::other) return row_time(ACTION_TIMES[static_cast<size_t>(known) - 1], skill_slot);
    // Matched by address, which is why _wave_change removes the entries of a cleared wave before
    // its monsters are freed.
    for (const auto& [noted, times] : _action_times) {
      if (noted == &unit) return times[static_cast<size_t>(skill_slot - 1)];
    }
  }
  return action_time(unit, skill_slot);
}

// Hero turns of this wave divided by the heroes alive at its start, rounded up and at least 1.
// With four heroes, turns 1 to 4 are round 1 and turn 5 is round 2, as (5 + 3) / 4 = 2. A hero
// falling during the wave does not shorten the round.
int BattleDriver::round_number() const {
  const int heroes = std::max(1, _phase_heroes);
  return std::max(1, (_phase_hero_turns + heroes - 1) / heroes);
}

std::vector<BattleUnit*>& BattleDriver::_squad_of(const BattleUnit& unit) {
  return unit.is_player_team ? player_squad : enemy_squad;
}

void BattleDriver::add_think_time(double seconds) { _think_time += seconds; }

// --- turn start -------------------------------------------------------------------------------

void BattleDriver::_on_turn_started(BattleUnit* unit) {
  // Raised before anything else, so that timers left from an earlier turn find a different number
  // and do nothing.
  const int serial = ++_turn_serial;
  // A passive side's turn is passed before the counters, so it adds nothing to turns or rounds.
  if (_lab_passive != LabSide::none && _lab_turn_passes(unit, serial)) return;
  ++_turns;
  // When time is up the battle has just been ended, so no hero turn is counted and no panel opens.
  if (_time_limit_reached()) return;
  if (unit->is_player_team) {
    ++_hero_turns;
    ++_phase_hero_turns;
    // The tutorial reads the count from the scene whenever it looks (also a tutorial started
    // later in the fight).
    if (engine::Node* scene = get_parent()) scene->set_meta("tut_hero_turns", _hero_turns);
  }
  _view->set_turn_count(round_number());
  if (unit->is_player_team) {
    if (_view->is_auto_battle()) {
      _view->hide_action_panel();
      _after_turn_wait(AUTO_DELAY, serial, true);
    } else {
      _view->show_player_turn(*unit);
    }
    return;
  }
  _view->show_enemy_turn(*unit);
  // In the arena the opposing team is played by the same rules as automatic play; elsewhere
  // monsters use enemy_choose.
  _after_turn_wait(ENEMY_DELAY, serial, _mode == BattleMode::arena);
}

// Returns true when the turn belongs to the passive side. The turn then ends by itself after a
// short wait, unless another turn has begun by then.
bool BattleDriver::_lab_turn_passes(BattleUnit* unit, int serial) {
  const bool passive = unit->is_player_team ? _lab_passive == LabSide::player : _lab_passive == LabSide::enemy;
  if (!passive) return false;
  tree().add_timer(this, LAB_PASSIVE_WAIT, engine::Repeat::No, [this, serial] {
    if (serial == _turn_serial && _tm->active_unit != nullptr) _tm->finish_current_turn();
  });
  return true;
}

// The round is tested before this turn counts as a hero turn.
bool BattleDriver::_time_limit_reached() {
  if (_mode == BattleMode::world_boss) {
    const int round = round_number();
    // Refreshed at each counted turn, together with the damage shown, and not only when the limit
    // is reached.
    data::ArenaRules::wb_round = round;
    std::int64_t total = 0;
    for (const BattleUnit* hero : player_squad) total += hero->damage_dealt_total;
    _view->set_wb_damage(total);
    if (round > WORLD_BOSS_ROUNDS) {
      // Running out of rounds is announced as a win, since the boss fight is scored by damage.
      _end_by_time(true);
      return true;
    }
  } else if (_mode == BattleMode::arena) {
    data::ArenaRules::round_number = round_number();
    if (data::ArenaRules::is_over()) {
      // Remaining health of the living over the full health of the whole squad, so the fallen
      // lower the share. Two units of 1000 with one fallen and the other at 500 give 500 / 2000 =
      // 0.25. The floor of 1 avoids dividing by zero.
      auto share = [](const std::vector<BattleUnit*>& squad) {
        std::int64_t now = 0;
        std::int64_t full = 0;
        for (const BattleUnit* u : squad) {
          if (u->is_alive) now += u->current_hp;
          full += u->max_hp;
        }
        return static_cast<double>(now) / static_cast<double>(std::max<std::int64_t>(1, full));
      };
      // The comparison is strict, so equal shares count as a defeat for the player's side.
      _end_by_time(share(player_squad) > share(enemy_squad));
      return true;
    }
  }
  return false;
}

void BattleDriver::_end_by_time(bool player_won) {
  // Cleared before the signal, so that listeners and later choices already find the battle
  // inactive.
  _tm->is_battle_active = false;
  _tm->battle_ended.emit(player_won);
}

void BattleDriver::_after_turn_wait(double seconds, int serial, bool automatic) {
  // Only the turn that asked may go on: a later turn or the end of the battle makes this stale.
  // (The capture stays small enough for the timer to hold it without an allocation.)
  tree().add_timer(this, seconds, engine::Repeat::No, [this, serial, automatic] {
    // The unit is read from the turn manager when the timer fires and is not captured, so no
    // pointer to a removed unit is kept.
    if (serial != _turn_serial || _tm->active_unit == nullptr) return;
    if (automatic) {
      auto_choose(_tm->active_unit);
    } else {
      enemy_choose(_tm->active_unit);
    }
  });
}

// --- choices ----------------------------------------------------------------------------------

void BattleDriver::on_skill_selected(int skill_slot, BattleUnit* target) {
  // A selection outside a hero's turn is ignored; a second one during the same action is stopped
  // by the acting flag in resolve_action.
  if (BattleUnit* unit = _tm->active_unit; unit != nullptr && unit->is_player_team) {
    resolve_action(unit, skill_slot, target);
  }
}

void BattleDriver::on_auto_toggled(bool is_auto) {
  BattleUnit* unit = _tm->active_unit;
  // Switching to automatic while a hero is waiting for a choice plays that turn at once. Switching
  // it off, or on during an enemy's turn, changes nothing here.
  if (!is_auto || unit == nullptr || !unit->is_player_team || unit->acting) return;
  _view->hide_action_panel();
  auto_choose(unit);
}

// One draw among the living, or none when nobody lives. The pick counts down only on living units:
// with the second of three fallen, a pick of 1 passes the first and returns the third.
BattleUnit* BattleDriver::_random_living(const std::vector<BattleUnit*>& squad) {
  int living = 0;
  for (const BattleUnit* u : squad) living += u->is_alive ? 1 : 0;
  if (living == 0) return nullptr;
  int pick = static_cast<int>(_rng.randi_range(0, living - 1));
  for (BattleUnit* u : squad) {
    if (u->is_alive && pick-- == 0) return u;
  }
  return nullptr;
}

// Tells whether a living friend needs the skill: slot 3 looks at health alone, slot 2 accepts a
// debuff as well. A friend with no maximum health counts as a share of 0.
bool BattleDriver::_raina_may_use(const BattleUnit& raina, int slot) const {
  const std::vector<BattleUnit*>& friends = raina.is_player_team ? player_squad : enemy_squad;
  for (const BattleUnit* f : friends) {
    if (!f->is_alive) continue;
    const double share = f->max_hp > 0 ? static_cast<double>(f->current_hp) / f->max_hp : 0.0;
    if (slot == 3 && share < RAINA_ULT_HP_THRESHOLD) return true;
    if (slot == 2 && (f->has_debuff() || share < RAINA_TIDE_HP_THRESHOLD)) return true;
  }
  return false;
}

// Each path has to end the turn or resolve an action, otherwise the fight would stand still.
void BattleDriver::auto_choose(BattleUnit* unit) {
  if (unit == nullptr || !unit->is_alive || !_tm->is_battle_active) {
    _tm->finish_current_turn();
    return;
  }
  const std::vector<BattleUnit*>& foes = unit->is_player_team ? enemy_squad : player_squad;
  BattleUnit* target = nullptr;
  if (unit->is_player_team) {
    // A living target marked by the player comes first, and then no random number is drawn.
    if (BattleUnit* chosen = _view->current_target_unit(); chosen != nullptr && chosen->is_alive) target = chosen;
  }
  if (target == nullptr) target = _random_living(foes);
  if (target == nullptr) {
    _tm->finish_current_turn();
    return;
  }
  const bool raina = unit->known() == KnownUnit::raina;
  int slot = 1;
  // The highest usable slot wins, with slot 1 as the fallback. Raina holds back slots 2 and 3
  // until a friend needs them, so she may attack with slot 1 while both are ready.
  if (unit->can_use_skill(3) && (!raina || _raina_may_use(*unit, 3))) {
    slot = 3;
  } else if (unit->can_use_skill(2) && (!raina || _raina_may_use(*unit, 2))) {
    slot = 2;
  }
  resolve_action(unit, slot, target);
}

void BattleDriver::enemy_choose(BattleUnit* unit) {
  if (unit == nullptr || !unit->is_alive || !_tm->is_battle_active) {
    _tm->finish_current_turn();
    return;
  }
  // A taunt decides before the random draw, so a taunted monster uses no random number for its
  // target.
  BattleUnit* target = unit->get_taunt_target();
  if (target == nullptr) target = _random_living(player_squad);
  if (target == nullptr) {
    _tm->finish_current_turn();
    return;
  }
  const int slot = unit->can_use_skill(3) ? 3 : unit->can_use_skill(2) ? 2 : 1;
  resolve_action(unit, slot, target);
}

// --- resolving --------------------------------------------------------------------------------

void BattleDriver::resolve_action(BattleUnit* unit, int skill_slot, BattleUnit* target) {
  // The flag makes an action start once per turn, whether it came from the panel, the automatic
  // toggle or a timer. The timer at the end of this method clears it.
  if (unit == nullptr || unit->acting) return;
  unit->acting = true;
  if (_mode == BattleMode::world_boss && unit->is_player_team) {
    // Position of the target in the enemy squad, or -1 if it is not there. It is taken before the
    // taunt below can replace the target, so the log keeps the choice that was made.
    int index = -1;
    for (int i = 0; i < static_cast<int>(enemy_squad.size()); ++i) {
      if (enemy_squad[static_cast<size_t>(i)] == target) index = i;
    }
    // Thinking time is kept to the millisecond, 1.23456 becoming 1.235, and starts again from zero
    // for the next action.
    _wb_log.push_back({unit->hero_data.hero_id, skill_slot, index, std::round(_think_time * 1000.0) / 1000.0,
                       _view->is_auto_battle()});
    _think_time = 0.0;
  }
  _view->show_action(*unit, skill_slot);
  // A taunt overrides the target for either side, including one picked by hand or by automatic
  // play.
  if (BattleUnit* taunter = unit->get_taunt_target()) target = taunter;

  // Shake and battle cry belong to units that have a named third skill. The painted Aiden has his
  // own delay for the shake.
  if (skill_slot == 3 && !unit->hero_data.skill_3_name.empty()) {
    const double delay = unit->known() == KnownUnit::aiden && painted(*unit) ? AIDEN_PAINTED_ULT_HIT
                                                                                : ULTIMATE_SHAKE_DELAY;
    tree().add_timer(this, delay, engine::Repeat::No, [this] { shake(ULTIMATE_SHAKE); });
    if (unit->is_player_team && _ctx.fx->shows_words()) {
      const std::string line = data::TeamRoster::voice_line(unit->hero_data.hero_id, "ultimate");
      if (!line.empty()) _ctx.fx->say(*unit, line);
    }
  }

  // Aiden's second skill runs directly, without waiting for a motion to release it.
  if (unit->known() == KnownUnit::aiden && skill_slot == 2) {
    unit->execute_skill(skill_slot, target);
  } else {
    // The motion releases the skill at its moment of impact; either unit may be gone by then.
    const UnitRef actor(unit);
    const UnitRef aimed(target);
    unit->perform_skill(skill_slot, target, [actor, aimed, skill_slot] {
      // If the actor is gone the skill is dropped; if only the target is gone, the skill still
      // runs with a null target.
      if (auto* self = static_cast<BattleUnit*>(actor.get())) {
        self->execute_skill(skill_slot, static_cast<BattleUnit*>(aimed.get()));
      }
    });
  }

  const UnitRef actor(unit);
  // The turn is closed by time and not by the skill's callback, so it also ends when the motion
  // does not release the skill.
  tree().add_timer(this, _noted_action_time(*unit, skill_slot), engine::Repeat::No, [this, actor] {
    auto* acted = static_cast<BattleUnit*>(actor.get());
    if (acted == nullptr) return;
    acted->acting = false;
    // The turn may have moved on in the meantime, and finishing it then would cut short another
    // unit's turn.
    if (_tm->active_unit == acted) _tm->finish_current_turn();
  });
}

}  // namespace torlune::battle

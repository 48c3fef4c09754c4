#include "battle/turn_manager.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "core/log.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::battle {

TurnManager::TurnManager() : engine::Node("TurnManager") {}

void TurnManager::register_unit(BattleUnit* unit) {
  if (unit == nullptr || std::find(units.begin(), units.end(), unit) != units.end()) return;
  if (units.empty()) {
    // Room for a whole field at once: six heroes and a wave of up to six monsters.
    units.reserve(12);
    _death_links.reserve(12);
  }
  units.push_back(unit);
  _death_links.push_back(unit->unit_died.connect(this, [this](BattleUnit* u) { _on_unit_died(u); }));
}

void TurnManager::unregister_units(std::span<BattleUnit* const> removed) {
  for (BattleUnit* unit : removed) {
    auto it = std::find(units.begin(), units.end(), unit);
    if (it == units.end()) continue;
    const auto index = it - units.begin();
    _death_links[static_cast<size_t>(index)].disconnect();
    _death_links.erase(_death_links.begin() + index);
    units.erase(it);
    if (active_unit == unit) active_unit = nullptr;
  }
}

void TurnManager::start_battle() {
  is_battle_active = true;
  _next_turn();
}

void TurnManager::resume_after_wave() {
  _wave_transition = false;
  _next_turn();
}

bool TurnManager::_end_check() {
  if (_wave_transition) return true;
  const Sides sides = _living_sides();
  return !(sides.hero && sides.enemy) && _side_down(sides);
}

bool TurnManager::_side_down(Sides sides) {
  const auto [hero, enemy] = sides;
  if (!enemy && hero && has_next_wave && has_next_wave()) {
    _wave_transition = true;
    wave_cleared.emit();
    return true;
  }
  if (!enemy) {
    is_battle_active = false;
    battle_ended.emit(true);
    core::print_line("--- VICTORY! All enemies defeated. ---");
    return true;
  }
  if (!hero) {
    is_battle_active = false;
    battle_ended.emit(false);
    core::print_line("--- DEFEAT! All allies defeated. ---");
    return true;
  }
  return false;
}

void TurnManager::_next_turn() {
  if (!is_battle_active) return;
  if (_end_check()) return;
  _tick_to_next_turn();
}

void TurnManager::set_turn_handler(engine::Node* owner, TurnHandler handler) {
  _turn_owner = owner;
  _turn_handler = handler;
}

void TurnManager::_tick_to_next_turn() {
  if (!is_battle_active || active_unit != nullptr) return;
  // The rate and the speeds stay as they are while the bars fill. A bar without listeners is
  // told nothing (mostly nobody listens).
  const double rate = atb_tick_rate;
  int ticks = 0;
  while (is_battle_active && active_unit == nullptr) {
    _ready.clear();
    for (BattleUnit* u : units) {
      if (!u->is_alive) {
        u->current_atb = 0.0;
        continue;
      }
      u->current_atb += u->atb_step(rate);
      u->_atb_moved();
      if (u->current_atb >= READY_AT) _ready.emplace_back(u);
    }
    if (_ready.empty() && ++ticks >= MAX_TICKS) {
      // Bars that cannot fill (bad speeds): the fullest living bar acts rather than hang the game.
      core::log_warn("TurnManager: no bar can fill; the fullest one acts");
      for (BattleUnit* u : units) {
        if (u->is_alive && (_ready.empty() || u->current_atb > _ready.front()->current_atb)) {
          _ready.assign(1, u);
        }
      }
      if (_ready.empty()) return;
    }
    if (_ready.empty()) continue;
    // Highest bar first; equal bars keep registration order (a stable insertion sort: the list
    // holds a handful of units and must not allocate).
    for (size_t i = 1; i < _ready.size(); ++i) {
      BattleUnit* u = _ready[i];
      size_t j = i;
      for (; j > 0 && _ready[j - 1]->current_atb < u->current_atb; --j) _ready[j] = _ready[j - 1];
      _ready[j] = u;
    }
    BattleUnit* unit = _ready.front();
    active_unit = unit;
    unit->on_turn_start();
    if (!unit->is_alive || !unit->skip_reason.empty()) {
      _pass_turn(unit);
      return;
    }
    if (_turn_handler != nullptr && _turn_owner.alive()) _turn_handler(*_turn_owner.get(), unit);
    turn_started.emit(unit);
    return;
  }
}

template <class F>
void TurnManager::_after(double seconds, F&& fn) {
  if (engine::SceneTree* tree = tree_or_null()) {
    tree->add_timer(this, seconds, engine::Repeat::No, std::forward<F>(fn));
  } else {
    core::log_warn("TurnManager: not in a scene tree, a timed step runs at once");
    fn();
  }
}

void TurnManager::_pass_turn(BattleUnit* unit) {
  const UnitRef passed(unit);
  _after(PASS_DELAY, [this, passed] {
    if (is_battle_active && active_unit != nullptr && passed == active_unit) finish_current_turn();
  });
}

void TurnManager::finish_current_turn() {
  if (active_unit == nullptr) return;
  BattleUnit* unit = active_unit;
  unit->on_turn_end();
  active_unit = nullptr;
  if (!_end_check() && is_battle_active) _tick_to_next_turn();
}

TurnManager::Sides TurnManager::_living_sides() const {
  // The first living unit gives one side; the other side is looked for from the far end. The
  // heroes are registered first, so a fight under way answers after a step from each end.
  Sides sides;
  const auto first = std::find_if(units.begin(), units.end(), [](const BattleUnit* u) { return u->is_alive; });
  if (first == units.end()) return sides;
  const bool hero_first = (*first)->is_player_team;
  (hero_first ? sides.hero : sides.enemy) = true;
  for (auto it = units.end(); --it != first;) {
    if ((*it)->is_alive && (*it)->is_player_team != hero_first) {
      (hero_first ? sides.enemy : sides.hero) = true;
      break;
    }
  }
  return sides;
}

bool TurnManager::_both_sides_standing() const {
  const Sides sides = _living_sides();
  return sides.hero && sides.enemy;
}

void TurnManager::_on_unit_died(BattleUnit* unit) {
  _line.assign("Unit fallen: ").append(unit->hero_data.hero_name);
  core::print_line(_line);
  _after(DEATH_CHECK_DELAY, [this] {
    if (!is_battle_active || _wave_transition || active_unit == nullptr) return;
    const BattleUnit* a = active_unit;
    if (!a->is_alive || a->acting || !a->skip_reason.empty()) return;
    if (!_both_sides_standing()) finish_current_turn();
  });
}

}  // namespace torlune::battle

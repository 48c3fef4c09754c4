#pragma once
// The numbers of one fighter that the status set and the damage rules read and change: current
// statistics, health, bar, totals and the values fed by row passives. `BattleUnit` is built on
// it; the rules work on it directly so they can be checked without a scene.
#include <cstdint>
#include <optional>
#include <string_view>

namespace torlune::battle {

class CombatStats;

// Statistics a stat change may touch.
enum class Stat : std::uint8_t {
  max_hp, p_atk, m_atk, p_def, m_def, spd,  // whole numbers
  crit, crit_resis, crit_dmg, crit_def, accuracy, evasion, debuff_acc, debuff_resis,
  atk_pct, penetration, def_cap, dodge_cap, debuff_cap,
  heal_received_bonus, shield_received_bonus, passive_regen_pct,
};
inline constexpr int STAT_COUNT = static_cast<int>(Stat::passive_regen_pct) + 1;

std::string_view stat_name(Stat s);
std::optional<Stat> stat_from_name(std::string_view name);
// Short name of labels and badges (SPD, DEF, ...); the name in capitals for stats without one.
std::string_view stat_short(Stat s);
inline bool stat_is_whole(Stat s) { return static_cast<int>(s) <= static_cast<int>(Stat::spd); }

namespace detail {
// Every fighter in memory holds one slot of a program-wide table; the slot's generation moves on
// when the fighter goes, so an older reference to that slot reads null even once a new fighter
// takes it. Fighters live on the main thread, like the scene tree.
struct UnitSlot {
  CombatStats* unit = nullptr;
  std::uint32_t generation = 0;
};
inline UnitSlot* unit_slots = nullptr;  // grown by CombatStats; slot 0 is never handed out
}  // namespace detail

// A reference to a fighter that may be freed meanwhile (a cleared wave's monster): `get()` is null
// once it is gone. Copying it never keeps the fighter alive; it is two numbers, so callbacks that
// hold one stay small.
class UnitRef {
 public:
  UnitRef() = default;
  UnitRef(const CombatStats* unit);  // NOLINT: implicit, like a pointer
  CombatStats* get() const {
    if (_generation == 0) return nullptr;
    const detail::UnitSlot& slot = detail::unit_slots[_slot];
    return slot.generation == _generation ? slot.unit : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const CombatStats* other) const { return get() == other; }
  bool operator==(const UnitRef& other) const { return get() == other.get(); }

 private:
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;  // 0: no fighter
};

class CombatStats {
 public:
  CombatStats();
  virtual ~CombatStats();
  CombatStats(const CombatStats&) = delete;
  CombatStats& operator=(const CombatStats&) = delete;

  // Side and life.
  bool is_player_team = true;
  bool is_alive = true;

  // Health and current statistics.
  int current_hp = 1000;
  int max_hp = 1000;
  int p_atk = 0, m_atk = 0, p_def = 0, m_def = 0;
  double crit = 0.0, crit_resis = 0.0, crit_dmg = 0.0, crit_def = 0.0;
  double accuracy = 0.0, evasion = 0.0, debuff_acc = 0.0, debuff_resis = 0.0;
  double atk_pct = 0.0, penetration = 0.0;
  double def_cap = 70.0, dodge_cap = 70.0, debuff_cap = 70.0;
  int spd = 100;
  double spd_frac = 0.0;

  // Bar and turn.
  double current_atb = 0.0;
  int _turn_serial = 0;
  double skill_up_scale = 1.0;

  // Totals.
  std::int64_t damage_dealt_total = 0;
  std::int64_t damage_taken_total = 0;
  std::int64_t heal_done_total = 0;

  // Fed by row passives.
  double passive_regen_pct = 0.0;
  double heal_received_bonus = 0.0;
  double shield_received_bonus = 0.0;

  // Marks: the world boss's ordinary maximum health (0: none), the training lab's immortality and
  // its training dummy.
  int dot_hp_base = 0;
  bool lab_immortal = false;
  bool lab_dummy = false;

  double stat(Stat s) const;
  void set_stat(Stat s, double value);  // whole stats take the value as given (callers round)

 private:
  friend class UnitRef;
  std::uint32_t _slot = 0;  // in detail::unit_slots
};

inline UnitRef::UnitRef(const CombatStats* unit) {
  if (unit == nullptr) return;
  _slot = unit->_slot;
  _generation = detail::unit_slots[_slot].generation;
}

}  // namespace torlune::battle

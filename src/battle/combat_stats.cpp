/*
 * Gives statistics their names, reads and writes them by enum value, and gives each CombatStats a
 * slot through which a UnitRef can tell whether its fighter still exists. A name becomes a Stat in
 * stat_from_name, and stat and set_stat then reach the matching field. The constructor takes a
 * slot in one shared table and the destructor returns it; UnitRef reads that table through
 * detail::unit_slots, which therefore has to follow the table's storage.
 */
#include "battle/combat_stats.hpp"

#include <array>
#include <vector>

#include "core/slot_table.hpp"

namespace torlune::battle {
namespace {

struct StatInfo {
  std::string_view name;
  std::string_view short_name;
};

// Indexed by the numeric value of Stat, so the rows must keep the order of the enum; two swapped
// rows would still compile and give wrong names. Stat::spd is 5 and finds the sixth row.
constexpr std::array<StatInfo, STAT_COUNT> STATS = {{
    {"max_hp", "MAX_HP"},
    {"p_atk", "ATK"},
    {"m_atk", "MAT"},
    {"p_def", "DEF"},
    {"m_def", "MDF"},
    {"spd", "SPD"},
    {"crit", "CRI"},
    {"crit_resis", "CRIT_RESIS"},
    {"crit_dmg", "CRIT_DMG"},
    {"crit_def", "CRIT_DEF"},
    {"accuracy", "ACC"},
    {"evasion", "EVA"},
    {"debuff_acc", "DEBUFF_ACC"},
    {"debuff_resis", "DEBUFF_RESIS"},
    {"atk_pct", "ATK_PCT"},
    {"penetration", "PENETRATION"},
    {"def_cap", "DCP"},
    {"dodge_cap", "ECP"},
    {"debuff_cap", "DBC"},
    {"heal_received_bonus", "HEAL_RECEIVED_BONUS"},
    {"shield_received_bonus", "SHIELD_RECEIVED_BONUS"},
    {"passive_regen_pct", "PASSIVE_REGEN_PCT"},
}};

}  // namespace

std::string_view stat_name(Stat s) { return STATS[static_cast<size_t>(s)].name; }
std::string_view stat_short(Stat s) { return STATS[static_cast<size_t>(s)].short_name; }

// Matches the long name exactly, case included: "spd" gives Stat::spd, while "SPD" or an unknown
// name gives nullopt.
std::optional<Stat> stat_from_name(std::string_view name) {
  for (size_t i = 0; i < STATS.size(); ++i) {
    if (STATS[i].name == name) return static_cast<Stat>(i);
  }
  return std::nullopt;
}

namespace {

// The slot table behind UnitRef (never freed: fighters may outlive statics).
using SlotTable = core::SlotTable<detail::UnitSlot>;

SlotTable& slot_table() {
  static SlotTable* table = new SlotTable;
  return *table;
}

}  // namespace

CombatStats::CombatStats() {
  SlotTable& t = slot_table();
  _slot = t.take(detail::UnitSlot{this, 0});
  // Taking a slot may grow the table and move its storage, so the pointer is set again after each
  // take.
  detail::unit_slots = t.slots.data();
}

// Runs after the destructors of derived classes, so a UnitRef to this fighter still resolves while
// those run.
CombatStats::~CombatStats() {
  slot_table().release(_slot);
}

double CombatStats::stat(Stat s) const {
  switch (s) {
    case Stat::max_hp: return max_hp;
    case Stat::p_atk: return p_atk;
    case Stat::m_atk: return m_atk;
    case Stat::p_def: return p_def;
    case Stat::m_def: return m_def;
    case Stat::spd: return spd;
    case Stat::crit: return crit;
    case Stat::crit_resis: return crit_resis;
    case Stat::crit_dmg: return crit_dmg;
    case Stat::crit_def: return crit_def;
    case Stat::accuracy: return accuracy;
    case Stat::evasion: return evasion;
    case Stat::debuff_acc: return debuff_acc;
    case Stat::debuff_resis: return debuff_resis;
    case Stat::atk_pct: return atk_pct;
    case Stat::penetration: return penetration;
    case Stat::def_cap: return def_cap;
    case Stat::dodge_cap: return dodge_cap;
    case Stat::debuff_cap: return debuff_cap;
    case Stat::heal_received_bonus: return heal_received_bonus;
    case Stat::shield_received_bonus: return shield_received_bonus;
    case Stat::passive_regen_pct: return passive_regen_pct;
  }
  // Reached only by a value outside the enumerators, since every Stat has its case above.
  return 0.0;
}

// Whole stats are truncated toward zero: 104.9 becomes 104 in spd but stays 104.9 in crit. Only
// the named field changes, so a lower max_hp does not pull current_hp down.
void CombatStats::set_stat(Stat s, double v) {
  const int w = static_cast<int>(v);
  switch (s) {
    case Stat::max_hp: max_hp = w; break;
    case Stat::p_atk: p_atk = w; break;
    case Stat::m_atk: m_atk = w; break;
    case Stat::p_def: p_def = w; break;
    case Stat::m_def: m_def = w; break;
    case Stat::spd: spd = w; break;
    case Stat::crit: crit = v; break;
    case Stat::crit_resis: crit_resis = v; break;
    case Stat::crit_dmg: crit_dmg = v; break;
    case Stat::crit_def: crit_def = v; break;
    case Stat::accuracy: accuracy = v; break;
    case Stat::evasion: evasion = v; break;
    case Stat::debuff_acc: debuff_acc = v; break;
    case Stat::debuff_resis: debuff_resis = v; break;
    case Stat::atk_pct: atk_pct = v; break;
    case Stat::penetration: penetration = v; break;
    case Stat::def_cap: def_cap = v; break;
    case Stat::dodge_cap: dodge_cap = v; break;
    case Stat::debuff_cap: debuff_cap = v; break;
    case Stat::heal_received_bonus: heal_received_bonus = v; break;
    case Stat::shield_received_bonus: shield_received_bonus = v; break;
    case Stat::passive_regen_pct: passive_regen_pct = v; break;
  }
}

}  // namespace torlune::battle
